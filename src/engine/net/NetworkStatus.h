#pragma once
// Whether the device has a network at all. On the desktop it is the "networkReachable" setting
// (true unless switched off); tests flip a fake.
#include <memory>

namespace engine {

class INetworkStatus {
  public:
    virtual ~INetworkStatus() = default;
    virtual bool IsReachable() = 0;

    static INetworkStatus& Current();
    static void Install(std::shared_ptr<INetworkStatus> status);
};

class SettingNetworkStatus : public INetworkStatus {
  public:
    bool IsReachable() override;
};

class FakeNetworkStatus : public INetworkStatus {
  public:
    bool IsReachable() override { return reachable; }
    bool reachable = true;
};

}  // namespace engine
