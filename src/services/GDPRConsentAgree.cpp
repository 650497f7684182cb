/*
 * Relays the platform's consent changes to five partner adapters through one class template whose
 * integer argument picks the partner. Each instantiation has its own static subscription, so the
 * bridges attach and detach independently. The two functions at the end drive all five together.
 */
#include "services/GDPRConsentAgree.h"

#include "sdk/ads/AdNetwork.h"

namespace Larkspire::Promotion {

template <int Partner>
void GDPRConsentAgreeBridge<Partner>::Subscribe() {
    if (subscription_.Active()) return;
    subscription_ = Platform::OnChangeConsentAgree().Subscribe(&GDPRConsentAgreeBridge::OnChangeConsentAgree);
}

template <int Partner>
void GDPRConsentAgreeBridge<Partner>::Unsubscribe() {
    subscription_.Reset();
}

template <int Partner>
void GDPRConsentAgreeBridge<Partner>::OnChangeConsentAgree(Platform::CONSENT /*type*/, bool isAgree) {
    // The partner number is tested at compile time, so each instantiation contains just its own
    // adapter call.
    if constexpr (Partner == 1) sdk::MediationPartners::SetHasUserConsent(isAgree);
    // This adapter asks about restricting data, hence the negation: agreed true sends false.
    if constexpr (Partner == 2) sdk::MediationPartners::SetRestrictDataCollection(!isAgree);
    if constexpr (Partner == 3) sdk::MediationPartners::SetConsent(isAgree);
    if constexpr (Partner == 4) sdk::MediationPartners::SetPrivacyConsentMetadata(isAgree);
    if constexpr (Partner == 5) sdk::MediationPartners::UpdateConsentStatus(isAgree ? 1 : 2, "1.0.0");
}

// The member bodies are in this source file, so these instantiations supply the code other files
// link to; another partner number would need its own line here.
template class GDPRConsentAgreeBridge<1>;
template class GDPRConsentAgreeBridge<2>;
template class GDPRConsentAgreeBridge<3>;
template class GDPRConsentAgreeBridge<4>;
template class GDPRConsentAgreeBridge<5>;

void SubscribeGDPRConsentAgree() {
    Partner1::GDPRConsentAgree::Subscribe();
    Partner2::GDPRConsentAgree::Subscribe();
    Partner3::GDPRConsentAgree::Subscribe();
    Partner4::GDPRConsentAgree::Subscribe();
    Partner5::GDPRConsentAgree::Subscribe();
}

void UnsubscribeGDPRConsentAgree() {
    Partner1::GDPRConsentAgree::Unsubscribe();
    Partner2::GDPRConsentAgree::Unsubscribe();
    Partner3::GDPRConsentAgree::Unsubscribe();
    Partner4::GDPRConsentAgree::Unsubscribe();
    Partner5::GDPRConsentAgree::Unsubscribe();
}

}  // namespace Larkspire::Promotion
