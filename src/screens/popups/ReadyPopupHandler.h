#pragma once
// "ReadyPopup": the level's number, saved stars, difficulty and the three pre-level booster
// toggles before a level. Parameter: the level index (int) in the first theme's whole list.
// Result: ["play", [rainbow, line, bomb]] or ["close", none]. The first opening for the index 6
// shows the pre-level booster lesson, once per installation.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screenfw/PopupHandler.h"

namespace Data {
class Level;
}
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class BoosterWidget;

class ReadyPopupHandler : public PopupHandler {
  public:
    static inline const std::string NAME = "ReadyPopup";
    static constexpr const char* kTutorialKey = "BOOSTER_TUTORIAL";
    static constexpr int kTutorialLevelIndex = 6;

    engine::Ref<engine::Text> textTitle;
    std::vector<engine::Ref<engine::Image>> stars;
    std::vector<engine::Ref<engine::GameObject>> missions;  // not used by the code
    std::vector<engine::Ref<BoosterWidget>> boosters;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::GameObject> tutorialDesc;
    std::vector<engine::Ref<engine::Image>> bgs;
    engine::Ref<engine::Image> difficultyIcon;
    engine::Ref<engine::Image> difficultyLabel;
    engine::Ref<engine::Text> difficultyText;
    engine::Ref<engine::GameObject> difficultyNormal;
    engine::Ref<engine::GameObject> difficultyHard;

    int levelIndex = 0;
    Data::Level* level = nullptr;
    bool buttonLock = false;

    // Sprite suffix and label of a difficulty; outside 0..3 reads as 0 (reported).
    static const char* DifficultySuffix(int difficulty);
    static const char* DifficultyLabel(int difficulty);

    void OnWillEnter(const engine::Value& param) override;
    void OnDidEnter(const engine::Value& param) override;
    void OnEscape() override;

    void OnClickOK();
    void OnClickClose();
    void OnClickPlay();

    std::string TypeName() const override { return "ReadyPopupHandler"; }

  private:
    engine::Routine CoTutorial();
    bool TutorialShown() const;
};
