/*
 * Makes banners through a registered factory and supplies the base bodies behind the front. An
 * implementation adds its factory to CreateInstance() first; Create then asks that event, resets
 * the new object's listener and side flag, and hands it out. The base bodies only assert, so calls
 * are meant to land in a derived class.
 */
#include "services/promotion/Banner.h"

#include <typeinfo>

#include "engine/core/TypeName.h"
#include "platform/Debugger.h"

namespace Larkspire::Promotion {
namespace {

using Larkspire::Diagnostics::Debugger;

bool NotOverridden(const char* message) {
    Debugger::Assert(false, message);
    return false;
}

}  // namespace

// The local static is built on the first call, so a registration made during static initialisation
// elsewhere finds it ready.
Banner::Factory& Banner::CreateInstance() {
    static Factory factory;
    return factory;
}

std::shared_ptr<Banner> Banner::Create(const std::string& network, const std::string& key, bool onBottom) {
    // The factory takes the side flag before the key, the reverse of Create's own parameters.
    std::shared_ptr<Banner> banner = CreateInstance().Invoke(network, onBottom, key);
    Debugger::Assert(banner != nullptr, "Banner.Create Fail : UnknownType " + network);
    if (!banner) return nullptr;
    banner->admanagerCallback = AdManagerCallbackListener{};
    banner->bannerOnBottom = onBottom;
    Banner& made = *banner;
    // typeid on a reference to a polymorphic object gives the derived class, so the log names the
    // implementation.
    Debugger::Log(engine::FullTypeName(typeid(made)) + "] Banner.Create");
    return banner;
}

void Banner::Initialize() {
    NotOverridden("Larkspire.Promotion.Banner.Initialize(). You have to override this method.");
}
void Banner::Load(std::function<void(bool)>) {
    NotOverridden("Larkspire.Promotion.Banner.Load(). You have to override this method");
}
int Banner::GetBannerHeightInPixel() {
    NotOverridden("Larkspire.Promotion.Banner.GetBannerHeightInPixel(). You have to override this method");
    return 0;
}
void Banner::Show() {
    NotOverridden("Larkspire.Promotion.Banner.Show(). You have to override this method");
}
void Banner::Destroy() {
    NotOverridden("Larkspire.Promotion.Banner.Destroy(). You have to override this method");
}
void Banner::Hide() {
    NotOverridden("Larkspire.Promotion.Banner.Hide(). You have to override this method");
}
bool Banner::IsVisibleImpl() {
    return NotOverridden("Larkspire.Promotion.Banner.IsVisible(). You have to override this method");
}
bool Banner::IsLoadableImpl() {
    return NotOverridden("Larkspire.Promotion.Banner.IsLoadable(). You have to override this method");
}
bool Banner::IsLoadedImpl() {
    return NotOverridden("Larkspire.Promotion.Banner.IsLoaded(). You have to override this method");
}
bool Banner::IsHiddenImpl() {
    return NotOverridden("Larkspire.Promotion.Banner.IsHiddenImpl(). You have to override this method");
}

}  // namespace Larkspire::Promotion
