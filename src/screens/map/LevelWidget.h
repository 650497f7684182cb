#pragma once
// One level button of the map: its number, lock, stars and difficulty skin, and what a tap does
// (the ready popup, or the lives popup first when none is left).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace Data {
class Level;
class Theme;
}  // namespace Data

class LevelWidget : public engine::Component {
  public:
    static constexpr float kNextLevelScale = 1.15f;

    engine::Ref<engine::GameObject> goLock, goUnlock;
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Image> imageLevel;
    engine::Ref<engine::Image> imageLockedLevel;
    std::vector<engine::Ref<engine::Image>> stars;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::Image>> difficultyIcons;
    engine::Ref<engine::RectTransform> MyRectTransform;
    int LevelIndex = 0;

    // The map's level list: the first theme's whole list (so index N is level N everywhere).
    static Data::Theme* MapTheme();
    static int MapLevelCount();
    // Entry min(index, last) of the list; none when the list is empty.
    static Data::Level* MapLevel(int index);
    // L: the saved count of cleared levels, the index of the next level to play.
    static int NextLevelIndex();
    // The skin names by difficulty 0..3; anything else is reported and shown as 0.
    static int CheckedDifficulty(int difficulty);
    static std::string LevelBallSprite(int difficulty);
    static std::string LockedBallSprite(int difficulty);
    static std::string BadgeSprite(int difficulty);

    void Awake() override;
    void SetInfo(int levelIndex);
    void OnClickWidget();
    void ShowReadyPopup();
    // The ready popup's answer: ["play", flags] spends a life and enters the level, once the
    // page change can run.
    static void OnReadyPopupClosed(int index, const engine::Value& result);

    std::string TypeName() const override { return "LevelWidget"; }
};
