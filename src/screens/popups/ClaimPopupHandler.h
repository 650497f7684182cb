#pragma once
// "ClaimPopup": the reward of a cleared quest board or a full star chest. Parameter: [reward set
// index, the int of REWARD_KIND]. The opening animation plays (quest box "open" or star chest
// "play"), the claim button shows 3.7 s later, and the press grants 30 coins and the set's two
// boosters, flies their icons and closes the popup once the coin has landed. The back key does
// nothing.
//
// The claim is atomic: everything it changes reaches disk in one preferences save at the press,
// before any flight, so a kill during the flight neither repeats nor loses it.
#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screenfw/PopupHandler.h"

class CoinInfo;
class EventDispatcher;
namespace engine {
class Animator;
class GameObject;
class Image;
}  // namespace engine

class ClaimPopupHandler : public PopupHandler {
  public:
    enum class REWARD_KIND { NONE = -1, STARCHEST = 0, QUEST = 1 };
    static inline const std::string NAME = "ClaimPopup";

    static constexpr int kCoinReward = 30;
    static constexpr float kClaimDelay = 3.7f;  // the opening animation, before the button shows
    static constexpr float kCoinFlightDelay = 0.5f;

    struct RewardSet {
        BOOSTER_ITEM booster;
        GAME_ITEM gameItem;
        RewardSet(BOOSTER_ITEM b, GAME_ITEM g) : booster(b), gameItem(g) {}
    };

    // Raised at the press, after the grant and the chest's stars are written and before the one
    // save that makes the claim durable. A listener writes its own part of the claim to the
    // preferences (the quest board: ResetQuest and its slots) and must not save: the popup's
    // save right after the listeners carries it. The argument is the opening's kind.
    static inline engine::Event<REWARD_KIND> ClaimEvent;

    // The coin counter the claimed coins fly to; the level map points it at its overlay's.
    // None: the coin flies to the world origin and no counter is refreshed.
    static inline engine::Ref<CoinInfo> levelCoinInfo;

    std::vector<engine::Ref<engine::Image>> boosterIcon;
    std::vector<engine::Ref<engine::Image>> itemIcon;
    engine::Ref<engine::Animator> quest;
    engine::Ref<engine::Animator> starchest;
    engine::Ref<engine::GameObject> btnClaim;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GameObject> canvasAnim;
    std::vector<engine::Ref<engine::GameObject>> animReward;  // [0] coins, [1] and [2] the boosters

    const std::vector<RewardSet> rewardSets{{BOOSTER_ITEM::BOOSTER_LINE, GAME_ITEM::HAMMER},
                                            {BOOSTER_ITEM::BOOSTER_BOMB, GAME_ITEM::SWIPE},
                                            {BOOSTER_ITEM::BOOSTER_RAINBOW, GAME_ITEM::HORIZONTAL}};
    RewardSet rewardSet = rewardSets[0];
    REWARD_KIND currentReward = REWARD_KIND::NONE;

    void Start() override;
    void OnWillEnter(const engine::Value& param) override;
    void OnDidEnter(const engine::Value& param) override;
    void OnEscape() override {}

    void OnClickClaim();
    void HandleEvent(const std::string& eventName);
    // One icon's flight to endPos (world), `delay` s after the call; a running flight of the same
    // icon first jumps to its end without its sounds or callback.
    void RewardGainAnimation(engine::GameObject* go, engine::Vector3 endPos, float delay,
                             std::function<void()> callback);

    // True once this opening's claim was pressed; a second press grants nothing.
    bool claimed() const { return claimed_; }

    std::string TypeName() const override { return "ClaimPopupHandler"; }

  private:
    engine::Routine ShowClaimLater();

    std::vector<engine::Subscription> animEvents_;
    bool claimed_ = false;
    int opening_ = 0;  // counts openings, so a wait of an earlier opening shows nothing
};
