#pragma once
// One chunk of the level map: a pooled object whose child "Levels" holds its level buttons. Filling
// it for an index numbers the buttons from the chunk's first level and, when level L is among
// them, stands the player marker on that button.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "modules/pool/LSRecycler.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine
class LevelWidget;

// Moves a UI object under another parent keeping where it stands on screen: its anchored position
// is rewritten for the new parent, so the next layout pass leaves it in place.
void ReparentKeepingPlace(engine::RectTransform& rect, engine::GameObject* parent);

class LevelMap : public LSRecycler {
  public:
    // The marker stands this many marker heights above the button of level L.
    static constexpr float kMarkerLift = 1.1f;

    std::vector<engine::Ref<LevelWidget>> widgets;
    engine::Ref<engine::RectTransform> MyRectTransform;
    int Index = 0;
    engine::Ref<engine::GameObject> goCharacter;

    void Awake() override;
    void SetInfo(int index, engine::RectTransform* character);
    bool HasCharacter() const { return static_cast<bool>(goCharacter); }
    // Deactivates the chunk; a marker standing on it is detached (keeping its place) and hidden.
    void Release() override;

    // The anchored position of the button of that level; (0, 0) when none shows it.
    engine::Vector2 GetLevelAnchroedPosition(int levelIndex) const;
    // The button of that level; the first button when none shows it (none without buttons).
    LevelWidget* GetLevelWidget(int levelIndex) const;
    // Only the button of that level; none when it is not on this chunk.
    LevelWidget* FindLevelWidget(int levelIndex) const;
    // The world position of that button; (0, 0, 0) when none.
    engine::Vector3 GetLevelPosition(int levelIndex) const;

    std::string TypeName() const override { return "LevelMap"; }
};
