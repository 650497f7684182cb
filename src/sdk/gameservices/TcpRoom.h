#pragma once
// The desktop's two-player room: TCP on 127.0.0.1 only. The host listens (port from the settings;
// 0 picks a free one), the guest connects; the participants are ["host", "guest"] in that order.
// Each side first sends a hello frame naming the protocol version; a frame is a 4-byte big-endian
// length and a packet of at most kMaxPacket bytes, and a longer length ends the connection (the
// peer counts as disconnected). The sockets live on a worker thread; listener calls reach the main
// thread through the dispatcher the room was made with.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "sdk/gameservices/RoomService.h"

namespace sdk {

class TcpRoom : public RoomService {
  public:
    enum class Role { Host, Guest };
    struct Settings {
        Role role = Role::Host;
        std::string host = "127.0.0.1";  // the guest's target; loopback addresses only
        uint16_t port = 0;               // the host's listening port (0: any free one), the guest's target
        int connectTimeoutMs = 10000;    // the guest's connect and either side's hello
    };
    static constexpr const char* kSettingsName = "MatchRoom";
    static constexpr uint8_t kProtocolVersion = 1;
    static constexpr size_t kMaxPacket = 4096;
    static constexpr const char* kHostId = "host";
    static constexpr const char* kGuestId = "guest";

    // Hands a listener call to the main thread (TaskManager::ExecuteOnMainThread in the game).
    using Dispatch = std::function<void(std::function<void()>)>;

    // assets/settings/MatchRoom.json with the data folder's overlay; bad members keep their default
    // with a log line.
    static Settings LoadSettings();
    static Settings ParseSettings(const nlohmann::ordered_json& json);
    // A numeric IPv4 address in 127.0.0.0/8, or "localhost".
    static bool IsLoopback(const std::string& host);
    // The hello frame's packet.
    static std::vector<uint8_t> HelloPacket(uint8_t version = kProtocolVersion);

    explicit TcpRoom(Settings settings, Dispatch dispatch = {});
    ~TcpRoom() override;
    TcpRoom(const TcpRoom&) = delete;
    TcpRoom& operator=(const TcpRoom&) = delete;

    const Settings& settings() const { return settings_; }
    // The host's bound port once CreateQuickGame has listened; 0 otherwise.
    uint16_t ListeningPort() const { return listeningPort_; }

    void CreateQuickGame(uint32_t minOpponents, uint32_t maxOpponents, uint32_t variant,
                         std::weak_ptr<RoomListener> listener) override;
    bool IsRoomConnected() const override { return view_->connected; }
    void LeaveRoom() override;
    std::vector<Participant> GetConnectedParticipants() const override;
    std::string GetSelf() const override;
    void SendMessageToAllReliable(const std::vector<uint8_t>& data) override;

  private:
    struct Worker;
    // Main thread only: the room as its listener has heard it. Calls queued for an earlier session
    // (before a leave or a new request) find another number here and do nothing.
    struct View {
        uint64_t session = 0;
        std::weak_ptr<RoomListener> listener;
        bool connected = false;
        bool peerConnected = false;
    };
    // Ends the worker and its sockets; answers whether one was running.
    bool Stop();

    Settings settings_;
    Dispatch dispatch_;
    std::shared_ptr<View> view_ = std::make_shared<View>();
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
    uint16_t listeningPort_ = 0;
};

}  // namespace sdk
