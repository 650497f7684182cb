#pragma once
// The services fixture with the network modules at their start: request ids from 2, checker keys
// from 1, network settings at their defaults, and fakes for the device's network and the pinger.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/net/NetworkSettings.h"
#include "engine/net/NetworkStatus.h"
#include "engine/net/Pinger.h"
#include "engine/net/Resolver.h"
#include "engine/net/UdpExchange.h"
#include "modules/network/NetworkChecker.h"
#include "modules/network/WebRequestHelper.h"
#include "support/NetTest.h"
#include "support/Services.h"

namespace support {

// Bytes a trickling handler may send, handed out by the test one at a time; also notes when the
// server found its client gone.
class Trickle {
  public:
    void Release(int n = 1) {
        std::lock_guard lock(mutex_);
        allowed_ += n;
        cv_.notify_all();
    }
    // Handler side: waits (up to the limit) for permission to send one more byte.
    bool Take(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_for(lock, limit, [this] { return allowed_ > 0 || closing_; }) || closing_) return false;
        --allowed_;
        return true;
    }
    void NoteGone() {
        std::lock_guard lock(mutex_);
        gone_ = true;
        cv_.notify_all();
    }
    void ResetGone() {
        std::lock_guard lock(mutex_);
        gone_ = false;
        started_ = 0;
    }
    // Handler side: a response began.
    void NoteStarted() {
        std::lock_guard lock(mutex_);
        ++started_;
        cv_.notify_all();
    }
    // Waits until a response began, so an abort has a connection to end.
    bool WaitStarted(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, limit, [this] { return started_ > 0; });
    }
    bool WaitGone(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, limit, [this] { return gone_; });
    }
    // Handler side: a pause of up to `wait`; true once the test is closing.
    bool Closing(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, wait, [this] { return closing_; });
    }
    // Lets waiting handlers return, so the server can stop.
    void Close() {
        std::lock_guard lock(mutex_);
        closing_ = true;
        cv_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int allowed_ = 0, started_ = 0;
    bool gone_ = false, closing_ = false;
};

class NetServicesTest : public ServicesTest {
  protected:
    NetServicesTest() {
        engine::NetworkSettings::Set({});
        engine::INetworkStatus::Install(status);
        engine::IPinger::Install(pinger);
        OrvModule::Network::WebRequestHelper::Reset();
        OrvModule::Network::NetworkChecker::Reset();
    }
    ~NetServicesTest() override {
        trickle.Close();
        server.Stop();
        OrvModule::Network::NetworkChecker::Reset();
        OrvModule::Network::WebRequestHelper::Reset();
        engine::Resolver::SetLookupFunction(nullptr);
        engine::UdpExchange::Install(nullptr);
        engine::IPinger::Install(nullptr);
        engine::INetworkStatus::Install(nullptr);
        engine::NetworkSettings::Reset();
        engine::NetWorkers::WaitAll();
    }

    // Routes: "/ok" (200 "fine"), "/missing" (404), "/trickle" (100 bytes, one per Release) and
    // "/silent" (a body of unknown length, a blank every 5 ms, so its progress never moves); both
    // note when their client is gone.
    void StartServer() {
        server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("fine", "text/plain");
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.server.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                100, "text/plain",
                [this](size_t, size_t, httplib::DataSink& sink) {
                    if (!trickle.Take(std::chrono::seconds(20))) return false;
                    if (!sink.write("x", 1)) {
                        trickle.NoteGone();
                        return false;
                    }
                    return true;
                },
                [this](bool done) {
                    if (!done) trickle.NoteGone();
                });
        });
        server.server.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "text/plain",
                [this](size_t offset, httplib::DataSink& sink) {
                    if (offset == 0) trickle.NoteStarted();
                    if (trickle.Closing(std::chrono::milliseconds(5))) return false;
                    if (!sink.write(" ", 1)) {
                        trickle.NoteGone();
                        return false;
                    }
                    return true;
                },
                [this](bool done) {
                    if (!done) trickle.NoteGone();
                });
        });
        server.Start();
    }
    std::string Url(const std::string& path) const { return server.Url("http", path); }

    std::shared_ptr<engine::FakeNetworkStatus> status = std::make_shared<engine::FakeNetworkStatus>();
    std::shared_ptr<engine::FakePinger> pinger = std::make_shared<engine::FakePinger>();
    Trickle trickle;
    HttpServer server;
};

}  // namespace support
