#pragma once
// The views of the game's popups, built in code on the 768 x 1366 reference layout: a dimming
// mask, a card that PopupAnimation slides, a title, the popup's parts and its buttons, named by
// the words a script clicks ("ReadyPopup/Play"). Each builder adds one popup under `parent`
// (hidden once the popup parent wakes) and answers its handler.
#include <string>

namespace engine {
class Transform;
}
class ReadyPopupHandler;
class StartPopup;
class PausePopupHandler;
class ContinuePopupHandler;
class FailPopupHandler;
class ClearPopupHandler;
class QuitPopupHandler;
class UnlockQuestPopup;
class QuestPopupHandler;
class PlaceholderPopup;
class SettingPopupHandler;
class ExitPopupHandler;
class ErrorPopupHandler;
class AlertPopupHandler;
class EpisodeClearPopupHandler;
class ClaimPopupHandler;
class StarChestPopupHandler;
class AddHeartPopupHandler;
class AddBoosterPopupHandler;

class GamePopupViews {
  public:
    static ReadyPopupHandler* BuildReady(engine::Transform& parent);
    static StartPopup* BuildStart(engine::Transform& parent);
    static PausePopupHandler* BuildPause(engine::Transform& parent);
    static ContinuePopupHandler* BuildContinue(engine::Transform& parent);
    static FailPopupHandler* BuildFail(engine::Transform& parent);
    static ClearPopupHandler* BuildClear(engine::Transform& parent);
    static QuitPopupHandler* BuildQuit(engine::Transform& parent);
    static UnlockQuestPopup* BuildUnlockQuest(engine::Transform& parent);
    static QuestPopupHandler* BuildQuest(engine::Transform& parent);
    static SettingPopupHandler* BuildSetting(engine::Transform& parent);
    static ExitPopupHandler* BuildExit(engine::Transform& parent);
    static ErrorPopupHandler* BuildError(engine::Transform& parent);
    static AlertPopupHandler* BuildAlert(engine::Transform& parent);
    static EpisodeClearPopupHandler* BuildEpisodeClear(engine::Transform& parent);
    // "ClaimPopup": the quest box and the star chest props, the reward row, "Claim" and the flyers.
    static ClaimPopupHandler* BuildClaim(engine::Transform& parent);
    // "StarChestPopup": the chest, the bar with the count, and the "Incomplete" ("OK") and
    // "Complete" ("Claim") views; "Close".
    static StarChestPopupHandler* BuildStarChest(engine::Transform& parent);
    // "AddHeartPopup": the coin counter, the heart with the count, the countdown, "Refill" (its price
    // on it) and "Video"; "AddBoosterPopup": the counter, the booster's picture and text, the offer
    // rows "Row1" and "Row3" with their "Buy".
    static AddHeartPopupHandler* BuildAddHeart(engine::Transform& parent);
    static AddBoosterPopupHandler* BuildAddBooster(engine::Transform& parent);
    // One of PlaceholderPopup::kNames: the card with its name and "Close".
    static PlaceholderPopup* BuildPlaceholder(engine::Transform& parent, const std::string& name);
};
