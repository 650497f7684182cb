#pragma once
// The interstitial front: what the ad manager asks of a full-screen ad. The network implementation
// derives from it and registers a factory; a base body that is reached asserts that it should be
// overridden.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/AdManager.h"
#include "services/promotion/AdManagerCallbackListener.h"
#include "services/promotion/FactoryEvent.h"

namespace Larkspire::Promotion {

class Interstitial {
  public:
    enum class Status { None = 0, Init = 1, Loading = 2, Loaded = 3, Show = 4 };

    // (network, key, placement ids).
    using Factory =
        FactoryEvent<Interstitial, const std::string&, const std::string&, const std::vector<std::string>&>;
    static Factory& CreateInstance();

    static std::shared_ptr<Interstitial> Create(const std::string& network, const std::string& key,
                                                const std::vector<std::string>& placementIds);

    virtual ~Interstitial() = default;

    virtual bool IsLoadedImpl();
    virtual bool IsLoadableImpl();
    virtual void Initialize();
    virtual void Load(std::function<void(bool)> onLoaded = nullptr);
    // onShown when the ad opened; onClosed(clicked) once, false when it failed to show.
    virtual void Show(const std::string& zone, std::function<void()> onShown,
                      std::function<void(bool)> onClosed);
    virtual void Destroy();

    bool IsLoaded() { return IsLoadedImpl(); }
    bool IsLoadable() { return IsLoadableImpl(); }

    AdManager::AdType AdType = AdManager::AdType::INTERSTITIAL;
    AdManagerCallbackListener admanagerCallback;
};

}  // namespace Larkspire::Promotion
