#pragma once
// The single entry point for the board's one-shot effects: each takes its template from the pool
// under the manager's object, is placed and played, and goes back after a fixed time. Every effect
// waiting to go back is listed, so leaving the play screen returns them all at once.
//
// A template the pool cannot find is skipped (the pool reports it). A timed return that comes due
// after RecycleAll gave its object back does nothing, so an object the pool has handed out again
// is never taken from its new user.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "specials/BlockEffect.h"
#include "specials/BombEffect.h"

class EffectManager : public engine::Component {
  public:
    struct Pending {
        engine::Ref<engine::GameObject> object;
        uint64_t ticket = 0;  // one per timed return, so a stale one finds itself gone
    };

    static inline engine::Ref<EffectManager> ins;
    std::vector<Pending> recycleList;

    void Awake() override;
    void OnDestroy() override;

    // "Crash_" + the colour's name ("Crash_6" for an index that names none).
    static std::string CrashName(int colorIndex);
    static std::string LineName(int colorIndex);

    void CrashNormalBlock(engine::Vector3 position, int colorIndex, BLOCK_EFFECT_TYPE type);
    void CrushIncreaserHolder(engine::Vector3 position);
    void CrashCracker(engine::Vector3 position, int backlayersDurability);
    void ShowHorizontalLineEffect(engine::Vector3 position, int colorIndex, bool isBig);
    void ShowVerticalLineEffect(engine::Vector3 position, int colorIndex, bool isBig);
    void ShowXLineEffect(engine::Vector3 position, int colorIndex, bool isSmall);
    void ShowCrossXLineEffect(engine::Vector3 position, int colorIndex);
    void ShowBombEffect(engine::Vector3 position, int colorIndex, LINE_EFFECT_TYPE type);
    void ShowRainbowBombEffect(engine::Vector3 position, int colorIndex);
    void ShowRainbowXEffect(engine::Vector3 position);
    void ShowRainbowEffect(engine::Vector3 position, int colorIndex);
    void ShowColorChangeEffect(engine::Vector3 position);
    void ShowMagicPotionEffect(engine::Vector3 position);
    void ShowMagicStoneGetEffect(engine::Vector3 position);
    void ShowMagicbookEffect(engine::Vector3 position);
    void ShowRainbowBeamEffect(engine::Vector3 from, engine::Vector3 to, float destroyTime);
    void ShowEffect(engine::Vector3 position, std::string_view name, float seconds);
    void ShowItemChooseEffect(engine::Vector3 position);
    void ShowLineBombEffect(engine::Vector3 position, int colorIndex);
    void ShowScoreEffect(int score, engine::Vector3 position, int colorIndex);
    void ShowScoreEffect(int score, engine::Vector3 start, engine::Vector3 dest, int colorIndex,
                         std::function<void()> onComplete);

    // The timed return of any pooled object (on the task runner when there is no manager).
    static void RecycleAfterSeconds(engine::GameObject* obj, float seconds);
    // Gives every listed object back at once and empties the list.
    void RecycleAll();

    std::string TypeName() const override { return "EffectManager"; }

  private:
    // Taken from the pool (under the manager unless atTop), placed at position with scale 1.
    engine::GameObject* Take(std::string_view name, engine::Vector3 position, bool atTop = false);
    template <typename T>
    T* TakeAs(std::string_view name, engine::Vector3 position, bool atTop = false);
    void Recycle(engine::GameObject* obj, float waitTime);
    void DefaultShow(std::string_view name, engine::Vector3 position, float seconds, bool isSmall = false);
    void LineAt(engine::Vector3 position, int colorIndex, float rotationZ, LINE_EFFECT_TYPE type, bool atTop);

    uint64_t nextTicket = 0;
};
