/*
 * Wraps the goal item's flight so that its arrival does nothing after the level ends; the manager
 * is looked up again then, since the one passed in may have gone.
 */
#include "obstacles/MissionFlight.h"

#include <utility>

#include "board/GameManager.h"
#include "board/HitTargets.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"

namespace Obstacles {

void FlyMissionItem(GameManager& gm, const std::string& key, engine::Vector3 start,
                    std::function<void(engine::Vector3 widget)> atWidget) {
    LevelGuard guard;
    gm.AnimateGainMissionItem(key, start, [guard, key, atWidget = std::move(atWidget)] {
        if (!guard.Live()) return;
        GameManager* now = SLFUtils::GM();
        if (now && atWidget) atWidget(now->GetMissionPosition(key));
        SLFRelay::FireOnChangeMissionRemainCount(key);
    });
}

}  // namespace Obstacles
