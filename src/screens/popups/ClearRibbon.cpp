#include "screens/popups/ClearRibbon.h"

#include "engine/render/Animator.h"
#include "modules/pool/LSPool.h"
#include "platform/TaskManager.h"

void ClearRibbon::Reset() {
    LSRecycler::Reset();
    transform().SetLocalPosition({0, 0, 0});
}

void ClearRibbon::Show() {
    if (engine::Animator* a = animator.get_if()) a->Play("play");
    // On the task runner: the ribbon goes back even if its parent is switched off meanwhile.
    TaskManager::DoSecondsAfter(
        [self = engine::Ref<ClearRibbon>(this)] {
            if (ClearRibbon* r = self.get_if(); r && r->State == RECYCLE_STATE::OCCUPIED)
                LSPool::Abandon(&r->gameObject());
        },
        kShowTime);
}
