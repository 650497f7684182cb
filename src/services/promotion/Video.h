#pragma once
// The rewarded-video front: what the ad manager asks of a rewarded ad. The network implementation
// derives from it, makes its listener in its constructor and registers a factory; a base body that
// is reached asserts that it should be overridden.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/AdManager.h"
#include "services/promotion/AdManagerCallbackListener.h"
#include "services/promotion/FactoryEvent.h"

namespace Larkspire::Promotion {

class Video {
  public:
    enum class Status { None = 0, Init = 1, Loading = 2, Loaded = 3, Show = 4 };

    // (network, key, placement ids).
    using Factory =
        FactoryEvent<Video, const std::string&, const std::string&, const std::vector<std::string>&>;
    static Factory& CreateInstance();

    static std::shared_ptr<Video> Create(const std::string& network, const std::string& key,
                                         const std::vector<std::string>& placementIds);

    virtual ~Video() = default;

    virtual void Destroy();
    virtual bool IsLoadedImpl();
    virtual bool IsLoadableImpl();
    virtual void Initialize();
    // A front that cannot load now answers onLoaded(false) at once.
    virtual void Load(std::function<void(bool)> onLoaded);
    // onClosed(earned) once; false when it failed to show.
    virtual void Show(const std::string& zone, std::function<void(bool)> onClosed);
    virtual bool IsAvailableImpl();

    bool IsLoaded() { return IsLoadedImpl(); }
    bool IsLoadable() { return IsLoadableImpl(); }
    bool IsAvailable() { return IsAvailableImpl(); }

    std::string zoneId;
    AdManager::AdType AdType = AdManager::AdType::VIDEO;
    AdManagerCallbackListener admanagerCallback;
};

}  // namespace Larkspire::Promotion
