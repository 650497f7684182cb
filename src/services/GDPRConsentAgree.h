#pragma once
// The consent bridges of the five mediation partners: each passes every consent change of the
// platform, whatever its type, on to one partner's adapter. The last event wins: at start-up the
// terms event comes first and, in consent countries, the targeted-ads event after it.
#include "engine/core/Event.h"
#include "platform/Platform.h"

namespace Larkspire::Promotion {

// One bridge: Subscribe (before the first scene, once) hooks OnChangeConsentAgree to the
// partner's call with the agreed flag.
template <int Partner>
class GDPRConsentAgreeBridge {
  public:
    static void Subscribe();
    static void Unsubscribe();
    static void OnChangeConsentAgree(Platform::CONSENT type, bool isAgree);

  private:
    static inline engine::Subscription subscription_;
};

namespace Partner1 {
using GDPRConsentAgree = GDPRConsentAgreeBridge<1>;  // its user-has-consented flag = agreed
}
namespace Partner2 {
using GDPRConsentAgree = GDPRConsentAgreeBridge<2>;  // its restrict-data-collection flag = not agreed
}
namespace Partner3 {
using GDPRConsentAgree = GDPRConsentAgreeBridge<3>;  // its consent = agreed
}
namespace Partner4 {
using GDPRConsentAgree = GDPRConsentAgreeBridge<4>;  // its privacy-regulation consent metadata = agreed
}
namespace Partner5 {
using GDPRConsentAgree = GDPRConsentAgreeBridge<5>;  // its consent status 1 agreed, 2 not, version "1.0.0"
}

// The five, in partner order.
void SubscribeGDPRConsentAgree();
void UnsubscribeGDPRConsentAgree();

}  // namespace Larkspire::Promotion
