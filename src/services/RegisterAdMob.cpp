#include "services/RegisterAdMob.h"

#include "services/GDPRConsentAgree.h"

namespace Larkspire::Promotion {

void RegisterAdMob() {
    SubscribeGDPRConsentAgree();
}

void UnregisterAdMob() {
    UnsubscribeGDPRConsentAgree();
}

}  // namespace Larkspire::Promotion
