// The two-player match's wire: the closed packet codec (encode and decode of a play message and a
// ready message) and a round trip over the desktop room on 127.0.0.1, listener calls drained on
// this thread as the frame loop would. Targets: >= 1,000,000 packets/s through the codec and a
// round trip <= 1 ms (a frame is 16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "engine/core/MainThreadQueue.h"
#include "sdk/gameservices/TcpRoom.h"
#include "services/PacketCodec.h"
#include "services/demo/MatchDemo.h"

namespace {

namespace mp = Larkspire::MultiPlayer;

void BM_CodecRoundTrip(benchmark::State& state) {
    // Registration comes first, ahead of the first MatchMove that goes through the codec.
    MatchDemo::RegisterRecords();
    const mp::Payload move = mp::Payload::Record(MatchMove{2});
    const mp::Payload ready =
        mp::Payload::Ready({mp::Payload::Text("host"), mp::Payload::Text("hello from host")});
    size_t packets = 0;
    for (auto _ : state) {
        auto a = mp::PacketCodec::Decode(*mp::PacketCodec::Encode(mp::PACKET::PLAY, move));
        auto b = mp::PacketCodec::Decode(*mp::PacketCodec::Encode(mp::PACKET::READY, ready));
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        // A packet here is one encode plus one decode, so an iteration counts two. kIsRate divides
        // the sum by the measured time: 600,000 iterations in one second give 1,200,000 packets/s.
        packets += 2;
    }
    state.counters["packets_per_s"] =
        benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
    state.counters["target_packets_per_s"] = 1000000;
}
BENCHMARK(BM_CodecRoundTrip)->MinTime(0.5);

// Plain fields suffice because the callbacks reach this object through the queue that DrainUntil
// empties on the benchmark's own thread.
struct Hears : sdk::RoomListener {
    bool connected = false;
    int messages = 0;
    void OnRoomSetupProgress(float) override {}
    void OnRoomConnected(bool success) override { connected = success; }
    void OnLeftRoom() override {}
    void OnParticipantLeft(const sdk::Participant&) override {}
    void OnPeersConnected(const std::vector<std::string>&) override {}
    void OnPeersDisconnected(const std::vector<std::string>&) override {}
    void OnRealTimeMessageReceived(bool, const std::string&, const std::vector<uint8_t>&) override {
        ++messages;
    }
};

// done is tested first, so a condition already met returns without waiting. The wait lasts at most
// 50 ms a turn, so the five-second deadline is looked at even when nothing arrives; Drain then
// runs the queued callbacks that can make done true.
bool DrainUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::MainThreadQueue::WaitPending(std::chrono::milliseconds(50));
        engine::MainThreadQueue::Drain();
    }
    return true;
}

void BM_RoomRoundTrip(benchmark::State& state) {
    sdk::TcpRoom::Settings hs;
    auto hostHears = std::make_shared<Hears>();
    auto guestHears = std::make_shared<Hears>();
    sdk::TcpRoom host(hs);
    host.CreateQuickGame(1, 1, 0, hostHears);
    sdk::TcpRoom::Settings gs;
    gs.role = sdk::TcpRoom::Role::Guest;
    // The host has to be listening by now, since its port is what the guest connects to.
    gs.port = host.ListeningPort();
    sdk::TcpRoom guest(gs);
    guest.CreateQuickGame(1, 1, 0, guestHears);
    if (!DrainUntil([&] { return hostHears->connected && guestHears->connected; })) {
        state.SkipWithError("the rooms did not connect");
        return;
    }
    // Encoded once, outside the loop, so the round trip measures the transport and not the codec.
    const std::vector<uint8_t> packet = *mp::PacketCodec::Encode(mp::PACKET::PLAY, mp::Payload::Int(1));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The count is taken before the send, so an arrival cannot be missed: with 4 messages so
        // far, the wait ends at 5.
        const int before = guestHears->messages;
        host.SendMessageToAllReliable(packet);
        DrainUntil([&] { return guestHears->messages > before; });
        const int back = hostHears->messages;
        guest.SendMessageToAllReliable(packet);
        DrainUntil([&] { return hostHears->messages > back; });
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // Wall time is kept by hand because the thread sleeps while it waits for a message, which CPU
    // time would leave out. The max avoids a division by zero when no iteration ran.
    state.counters["us_per_round_trip"] = us / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["target_us_per_round_trip"] = 1000;
}
BENCHMARK(BM_RoomRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::puts("Match: targets >= 1000000 packets/s through the codec, <= 1000 us a room round trip");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
