/*
 * Simulates a two-player room service in memory, with one hub shared by the rooms that join it.
 * Set-up requests and leave or disconnect events become closures in calls_, messages wait per
 * recipient in queues_, and Pump runs both on the caller's thread. A request sets waiting_ and
 * queues TryMatch, which pairs the first two waiting rooms into matched_; Send and Leave then work
 * on that pair. Queued events name a room by id and session number, so one meant for a room that
 * is gone, or has since asked or left again, is dropped.
 */
#include "sdk/gameservices/RoomHub.h"

#include <algorithm>

namespace sdk {

void FakeRoom::CreateQuickGame(uint32_t minOpponents, uint32_t maxOpponents, uint32_t variant,
                               std::weak_ptr<RoomListener> listener) {
    calls_.push_back("CreateQuickGame [" + std::to_string(minOpponents) + "," + std::to_string(maxOpponents) +
                     "," + std::to_string(variant) + "]");
    ++session_;
    listener_ = std::move(listener);
    waiting_ = true;
    connected_ = false;
    // The hub runs its own queue, so it outlives the call; a shared copy would keep it alive for ever.
    hub_->Later([hub = hub_.get()] { hub->TryMatch(); });
}

void FakeRoom::LeaveRoom() {
    calls_.push_back("LeaveRoom");
    hub_->Leave(*this);
}

std::vector<Participant> FakeRoom::GetConnectedParticipants() const {
    if (!connected_) return {};
    return hub_->Participants();
}

void FakeRoom::SendMessageToAllReliable(const std::vector<uint8_t>& data) {
    // Logs the first byte as a decimal number: {7, 1, 2} gives "[7,3]", an empty message "[-,0]".
    calls_.push_back("SendMessageToAllReliable [" +
                     (data.empty() ? std::string("-") : std::to_string(data[0])) + "," +
                     std::to_string(data.size()) + "]");
    if (connected_) hub_->Send(id_, data);
}

std::shared_ptr<FakeRoom> RoomHub::Join(const std::string& id) {
    auto room = std::make_shared<FakeRoom>(shared_from_this(), id);
    rooms_.push_back(room);
    return room;
}

FakeRoom* RoomHub::Find(const std::string& id) const {
    for (const auto& weak : rooms_)
        if (auto room = weak.lock(); room && room->id() == id) return room.get();
    return nullptr;
}

void RoomHub::Tell(FakeRoom& room, std::function<void(RoomListener&)> call) {
    // The room is looked up again when the call runs, since it may be destroyed before the pump; a
    // changed session number means the event belongs to an earlier request.
    Later([self = this, id = room.id(), session = room.session_, call = std::move(call)] {
        FakeRoom* now = self->Find(id);
        if (!now || now->session_ != session) return;
        if (auto l = ListenerOf(*now)) call(*l);
    });
}

void RoomHub::TryMatch() {
    std::vector<FakeRoom*> waiting;
    for (const auto& weak : rooms_)
        if (auto room = weak.lock(); room && room->waiting_) waiting.push_back(room.get());
    if (failRooms_) {
        for (FakeRoom* room : waiting) {
            // Cleared before the listener hears of the failure, so a new request made inside the
            // call stays waiting. Failing needs no pair: a single waiting room fails too.
            room->waiting_ = false;
            if (auto l = ListenerOf(*room)) l->OnRoomConnected(false);
        }
        return;
    }
    // Two requests queue two TryMatch calls: the first makes the pair, the second finds nobody
    // waiting and stops here.
    if (waiting.size() < 2) return;
    FakeRoom* a = waiting[0];
    FakeRoom* b = waiting[1];
    matched_ = {a->id(), b->id()};
    // Both sides are marked connected before either listener runs, so a listener asking for the
    // participants sees the full pair. Messages and disconnects left from an earlier match are
    // wiped.
    for (FakeRoom* room : {a, b}) {
        room->waiting_ = false;
        room->connected_ = true;
        disconnected_.erase(room->id());
        queues_.erase(room->id());
    }
    for (FakeRoom* room : {a, b}) {
        const std::string other = room == a ? b->id() : a->id();
        // A listener may leave inside these calls; the other still hears its own.
        if (auto l = ListenerOf(*room)) {
            l->OnRoomSetupProgress(100.0f);
            l->OnPeersConnected({other});
            l->OnRoomConnected(true);
        }
    }
}

std::vector<Participant> RoomHub::Participants() const {
    if (reported_) return *reported_;
    std::vector<Participant> out;
    for (const std::string& id : matched_) {
        FakeRoom* room = Find(id);
        auto gone = disconnected_.find(id);
        if (room && room->connected_ && (gone == disconnected_.end() || !gone->second))
            out.push_back({id, id});
    }
    return out;
}

void RoomHub::Send(const std::string& from, const std::vector<uint8_t>& data) {
    if (disconnected_[from]) return;
    for (const std::string& to : matched_) {
        if (to == from) continue;
        FakeRoom* room = Find(to);
        if (!room || !room->connected_ || disconnected_[to]) continue;
        // Reliability is fixed at send time; a later SendUnreliably does not change messages
        // already queued.
        queues_[to].push_back({from, data, !unreliable_[from]});
    }
}

void RoomHub::Leave(FakeRoom& room) {
    const bool was = room.waiting_ || room.connected_;
    const bool wasConnected = room.connected_;
    room.waiting_ = false;
    room.connected_ = false;
    queues_.erase(room.id());
    if (!was) return;
    // Raised before Tell, so events queued earlier for this room are dropped while OnLeftRoom,
    // which takes the new number, gets through.
    ++room.session_;
    Tell(room, [](RoomListener& l) { l.OnLeftRoom(); });
    if (!wasConnected) return;
    const std::string id = room.id();
    // The leaver is taken out first, so the loop below tells the remaining side alone.
    matched_.erase(std::remove(matched_.begin(), matched_.end(), id), matched_.end());
    for (const std::string& other : matched_)
        if (FakeRoom* peer = Find(other); peer && peer->connected_)
            Tell(*peer, [id](RoomListener& l) { l.OnPeersDisconnected({id}); });
}

size_t RoomHub::Pump() {
    size_t made = 0;
    std::deque<std::function<void()>> calls;
    // Swapping leaves calls_ empty, so closures queued by these calls land in the next round
    // instead of growing the loop.
    calls.swap(calls_);
    for (auto& call : calls) {
        call();
        ++made;
    }
    std::vector<std::string> order;
    for (const auto& weak : rooms_)
        if (auto room = weak.lock()) order.push_back(room->id());
    for (const std::string& to : order) {
        std::deque<Message> messages;
        // Each queue is taken at its recipient's turn: what an earlier side sends to a later one
        // in this loop still arrives in this round, a reply the other way waits.
        messages.swap(queues_[to]);
        for (const Message& m : messages) {
            // Checked for each message, because the listener may leave while handling one; the
            // rest of its batch is then discarded.
            FakeRoom* room = Find(to);
            if (!room || !room->connected_) break;
            auto l = ListenerOf(*room);
            if (!l) break;
            l->OnRealTimeMessageReceived(m.reliable, m.from, m.data);
            ++made;
        }
    }
    return made;
}

size_t RoomHub::PumpAll(int limit) {
    size_t total = 0;
    for (int i = 0; i < limit; ++i) {
        const size_t made = Pump();
        // Rounds that made 3, 2 and 0 calls end here with a total of 5. The limit stops two
        // listeners that answer each other without end.
        if (made == 0) break;
        total += made;
    }
    return total;
}

std::deque<RoomHub::Message>& RoomHub::Queue(const std::string& to) {
    return queues_[to];
}

void RoomHub::Reverse(const std::string& to) {
    auto& q = queues_[to];
    std::reverse(q.begin(), q.end());
}

void RoomHub::Duplicate(const std::string& to, size_t index) {
    auto& q = queues_[to];
    // The copy goes right behind its original: index 0 of [m0, m1] gives [m0, m0, m1]. An index
    // past the end changes nothing.
    if (index < q.size()) q.insert(q.begin() + static_cast<long>(index) + 1, q[index]);
}

void RoomHub::Drop(const std::string& to, size_t index) {
    auto& q = queues_[to];
    if (index < q.size()) q.erase(q.begin() + static_cast<long>(index));
}

void RoomHub::Inject(const std::string& to, const std::string& from, std::vector<uint8_t> data,
                     bool reliable) {
    // Skips the checks of Send, so the sender need not be matched or even exist; Pump still
    // discards the bytes if the recipient is not connected.
    queues_[to].push_back({from, std::move(data), reliable});
}

void RoomHub::SendUnreliably(const std::string& from, bool unreliable) {
    unreliable_[from] = unreliable;
}

void RoomHub::Disconnect(const std::string& id) {
    // The id stays in matched_ and its room stays connected_; this flag alone hides it from
    // Participants and stops its traffic until the next match clears it.
    disconnected_[id] = true;
    for (const std::string& other : matched_) {
        if (other == id) continue;
        if (FakeRoom* peer = Find(other); peer && peer->connected_)
            Tell(*peer, [id](RoomListener& l) { l.OnPeersDisconnected({id}); });
    }
}

void RoomHub::ParticipantLeaves(const std::string& id) {
    disconnected_[id] = true;
    for (const std::string& other : matched_) {
        if (other == id) continue;
        if (FakeRoom* peer = Find(other); peer && peer->connected_)
            Tell(*peer, [id](RoomListener& l) { l.OnParticipantLeft({id, id}); });
    }
}

}  // namespace sdk
