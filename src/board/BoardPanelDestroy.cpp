// Hits on the panel layer: the single panel, the group, and the lamps that go out together.
#include <memory>
#include <utility>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/HitTargets.h"
#include "board/Panel.h"
#include "board/PanelDefinition.h"
#include "engine/render/Animator.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/Debugger.h"
#include "platform/TaskManager.h"

using Larkspire::Diagnostics::Debugger;

namespace {

// Seconds between the hit that finds the lamps all lit and their shared break animation.
constexpr float kLampClearDelay = 0.15f;
// The colour index of scores that belong to no piece colour.
constexpr int kNoColor = 6;

bool IsLamp(const PanelDefinition* pnd) {
    return pnd && pnd->panelType == PanelDefinition::PanelType::LAMP;
}

template <typename F>
void ForEachLamp(GameManager* gm, F&& f) {
    if (!gm) return;
    for (Board* bd : gm->Boards())
        if (BoardPanel* panel = bd->Panel(); panel && IsLamp(panel->PND())) f(*panel);
}

}  // namespace

// Runs the hit hook and effect, lowers the durability, then lets the view play its destroy; finish
// settles the result afterwards. From durability 1 the panel drops to 0 and is redrawn; from 0 it
// drops to -1 and becomes BASIC. force skips the definition's own refusal.
int BoardPanel::Destroy(bool, bool force, int matchColor, std::function<void(bool)> onComplete) {
    Debugger::Assert(pnd != nullptr, "BoardPanel.Destroy : PanelDefinition is null.");
    if (!pnd || (!force && !pnd->IsDestroyable(this))) {
        if (onComplete) onComplete(false);
        return 0;
    }
    pnd->FireOnHit(this);
    Panel* view = GetPanel();
    const float delay = view ? view->ShowHitEffect(this, matchColor) : 0;
    engine::Ref<PanelDefinition> noted(pnd);
    if (CanDestroy(pnd)) Durability(durability - 1);

    LevelGuard guard;
    std::weak_ptr<Layer> weak = weak_from_this();
    // Asked after the hit hook, so a lamp lit by it counts, and kept for finish so both steps act
    // on the same answer. It is also true on a board without lamps, hence the IsLamp test beside
    // it.
    const bool allLampsOn = IsAllLampsOn();
    if (IsLamp(pnd) && allLampsOn)
        TaskManager::DoSecondsAfter(
            [guard, weak] {
                auto self = std::static_pointer_cast<BoardPanel>(weak.lock());
                if (guard.Live() && self) self->DestroyAllLampsAnimation();
            },
            kLampClearDelay);

    auto finish = [guard, weak, noted, allLampsOn, onComplete = std::move(onComplete)] {
        if (!guard.Live()) return;
        // A layer gone from its cell in the meantime has nothing left to rebuild; the hit still ends.
        if (auto self = std::static_pointer_cast<BoardPanel>(weak.lock())) {
            if (!IsLamp(self->pnd)) {
                self->Invalidate();
                // The score comes from the definition that was hit, since Invalidate may have made
                // the panel BASIC. CanDestroy looks at the state after the hit: a burst cake going
                // from 2 to 1 scores here, one going from 1 to 0 does not.
                PanelDefinition* was = noted.get_if();
                GameManager* gm = self->GM();
                if (self->CanDestroy(self->pnd) && was && was->destroyScore > 0 && gm && self->owner)
                    gm->IncreaseScore(was->destroyScore, self->owner->PT(), kNoColor);
            } else if (allLampsOn) {
                self->DestroyAllLamps();
            }
        }
        if (onComplete) onComplete(true);
    };
    // A panel without a view (no skin, or a template the pool lacks) ends its destroy at once.
    if (!view) {
        // Read before finish, which may replace the definition.
        const int score = pnd->destroyScore;
        finish();
        return score;
    }
    return view->DestroyPanel(this, delay, std::move(finish));
}

// Unlike Destroy, this does not ask whether the panel is destroyable and adds no score itself; the
// caller checks IsGroupDestroyable first.
int BoardPanel::GroupDestroy(int matchColor, std::function<void()> onComplete) {
    Panel* view = GetPanel();
    if (view) view->ShowHitEffect(this, matchColor);
    if (pnd) pnd->FireOnHit(this);
    if (CanDestroy(pnd)) Durability(durability - 1);
    LevelGuard guard;
    std::weak_ptr<Layer> weak = weak_from_this();
    auto finish = CallOnce([guard, weak, onComplete = std::move(onComplete)] {
        if (!guard.Live()) return;
        if (auto self = std::static_pointer_cast<BoardPanel>(weak.lock())) self->Invalidate();
        if (onComplete) onComplete();
    });
    // Without a view to play the group's destroy the hit still has to end.
    if (!view) {
        finish();
        return 0;
    }
    return view->DestroyGroupPanel(this, finish);
}

// Decides whether a hit may lower the durability. A burst cake at 1 drops to 0 and then stays
// there, so hits alone do not turn it BASIC.
bool BoardPanel::CanDestroy(PanelDefinition* definition) const {
    if (!definition) return true;
    switch (definition->panelType) {
        case PanelDefinition::PanelType::JAMJAR:
            return false;
        case PanelDefinition::PanelType::BURST_CAKE:
            return durability > 0;
        default:
            return true;
    }
}

bool BoardPanel::IsAllLampsOn() const {
    bool allOn = true;
    ForEachLamp(GM(), [&allOn](BoardPanel& lamp) { allOn = allOn && lamp.LampOn(); });
    return allOn;
}

// Each lamp goes through PND(), so its destroy hook runs and its views are replaced.
void BoardPanel::DestroyAllLamps() {
    ForEachLamp(GM(), [](BoardPanel& lamp) { lamp.ConvertBasicPanel(); });
}

// Plays the sound once for the whole board and animates the views; the lamps keep their definition
// until DestroyAllLamps.
void BoardPanel::DestroyAllLampsAnimation() {
    OrvModule::LSSound::LSSoundHelper::Play("match_lampclear", false, 1);
    ForEachLamp(GM(), [](BoardPanel& lamp) {
        Panel* view = lamp.GetPanel();
        if (!view) return;
        if (auto* animator = view->gameObject().GetComponentInChildren<engine::Animator>(true))
            animator->Play("break");
    });
}

void BoardPanel::Invalidate() {
    if (durability < 0)
        ConvertBasicPanel();
    else
        ChangePanel();
}

// Without a registered BASIC panel it asserts and leaves the panel as it is. The durability is not
// reset here, so a spent panel stays at -1.
void BoardPanel::ConvertBasicPanel() {
    GameManager* gm = GM();
    PanelDefinition* basic = gm ? gm->GetPanelDefinition(PanelDefinition::PanelType::BASIC) : nullptr;
    Debugger::Assert(basic != nullptr, "BoardPanel.ConvertBasicPanel : no BASIC panel is registered.");
    if (basic) PND(basic);
}
