/*
 * Makes full-screen ads through a registered factory and supplies the base bodies behind the
 * front. A factory must be added to CreateInstance() before Create is called, which gives the new
 * ad an empty listener for its owner to fill. The base bodies do no ad work: they assert, and the
 * two queries then answer false.
 */
#include "services/promotion/Interstitial.h"

#include "platform/Debugger.h"

namespace Larkspire::Promotion {
namespace {

using Larkspire::Diagnostics::Debugger;

bool NotOverridden(const char* message) {
    Debugger::Assert(false, message);
    return false;
}

}  // namespace

Interstitial::Factory& Interstitial::CreateInstance() {
    static Factory factory;
    return factory;
}

std::shared_ptr<Interstitial> Interstitial::Create(const std::string& network, const std::string& key,
                                                   const std::vector<std::string>& placementIds) {
    std::shared_ptr<Interstitial> ad = CreateInstance().Invoke(network, key, placementIds);
    Debugger::Assert(ad != nullptr, "Interstitial.Create Fail : UnknownType " + network);
    // Needed beside the assert, since the next line would otherwise dereference null if execution
    // goes on.
    if (!ad) return nullptr;
    ad->admanagerCallback = AdManagerCallbackListener{};
    return ad;
}

bool Interstitial::IsLoadedImpl() {
    return NotOverridden(
        "Larkspire.Promotion.Interstitial.IsLoadedImpl(). You have to override this method.");
}
bool Interstitial::IsLoadableImpl() {
    return NotOverridden(
        "Larkspire.Promotion.Interstitial.IsLoadableImpl(). You have to override this method.");
}
void Interstitial::Initialize() {
    NotOverridden("Larkspire.Promotion.Interstitial.Initialize(). You have to override this method");
}
// The callback is dropped uncalled, so a caller waiting for a load result hears nothing from this
// body.
void Interstitial::Load(std::function<void(bool)>) {
    NotOverridden("Larkspire.Promotion.Interstitial.Load(). You have to override this method");
}
// Likewise neither onShown nor onClosed is called here.
void Interstitial::Show(const std::string&, std::function<void()>, std::function<void(bool)>) {
    NotOverridden("Larkspire.Promotion.Interstitial.Show(). You have to override this method");
}
void Interstitial::Destroy() {
    NotOverridden("Larkspire.Promotion.Interstitial.Destroy(). You have to override this metdho");
}

}  // namespace Larkspire::Promotion
