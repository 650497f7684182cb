/*
 * Keeps the installed service for the process and finds products by catalogue id.
 */
#include "sdk/store/PurchasingService.h"

namespace sdk {
namespace {

std::shared_ptr<PurchasingService>& Installed() {
    static std::shared_ptr<PurchasingService> service;
    return service;
}

}  // namespace

// The pointer leads into the controller's own list, so don't hold it across a rebuild of that
// list.
const Product* StoreController::WithID(const std::string& id) const {
    for (const Product& product : products())
        if (product.definition.id == id) return &product;
    return nullptr;
}

std::shared_ptr<PurchasingService> PurchasingService::Current() {
    return Installed();
}

void PurchasingService::Install(std::shared_ptr<PurchasingService> service) {
    Installed() = std::move(service);
}

}  // namespace sdk
