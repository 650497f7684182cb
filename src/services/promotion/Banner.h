#pragma once
// The banner front: what the ad manager asks of a banner. The network implementation derives from
// it and registers a factory; a base body that is reached asserts that it should be overridden.
#include <functional>
#include <memory>
#include <string>

#include "services/AdManager.h"
#include "services/promotion/AdManagerCallbackListener.h"
#include "services/promotion/FactoryEvent.h"

namespace Larkspire::Promotion {

class Banner {
  public:
    // (network, bannerOnBottom, key): the banner's flag comes before the key.
    using Factory = FactoryEvent<Banner, const std::string&, bool, const std::string&>;
    static Factory& CreateInstance();

    // The registered factory's banner with a fresh listener, or none (asserted).
    static std::shared_ptr<Banner> Create(const std::string& network, const std::string& key,
                                          bool bannerOnBottom = true);

    virtual ~Banner() = default;

    // Drops the current ad and loads again; the base does nothing.
    virtual void Reload() {}
    virtual void Initialize();
    // callback hears this and every later load of the view.
    virtual void Load(std::function<void(bool)> callback = nullptr);
    virtual int GetBannerHeightInPixel();
    virtual void Show();
    virtual void Destroy();
    virtual void Hide();
    virtual bool IsVisibleImpl();
    virtual bool IsLoadableImpl();
    virtual bool IsLoadedImpl();
    virtual bool IsHiddenImpl();

    bool IsVisible() { return IsVisibleImpl(); }
    bool IsLoadable() { return IsLoadableImpl(); }
    bool IsLoaded() { return IsLoadedImpl(); }
    bool IsHidden() { return IsHiddenImpl(); }

    bool bannerOnBottom = true;
    AdManagerCallbackListener admanagerCallback;
    AdManager::AdType AdType = AdManager::AdType::BANNER;
};

}  // namespace Larkspire::Promotion
