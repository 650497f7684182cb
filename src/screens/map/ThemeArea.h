#pragma once
// An episode area button of an older map layout. The game never fills one (nothing calls
// UpdateArea), so its theme stays unset; kept whole for the map's completeness.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
class GameObject;
class TextMesh;
class ToolkitSprite;
}  // namespace engine
namespace Data {
class Theme;
}

class ThemeArea : public engine::Component {
  public:
    enum class THEME_AREA { ONE = 0, TWO = 1, THREE = 2 };

    THEME_AREA area = THEME_AREA::ONE;
    engine::Ref<engine::TextMesh> areaNumber;
    engine::Ref<engine::GameObject> comingSoon;
    Data::Theme* theme = nullptr;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::ToolkitSprite> buttonImage;

    // 0, 30, 60, 100 for areas 0..3; 9999 for any other.
    static int AreaStartLevelIndex(int area);
    // 30, 60, 100 for areas 0..2; 9999 for any other.
    static int GetRequireLevelCount(int area);

    void Awake() override;
    void UpdateArea(Data::Theme* value);
    void Invalidate();

    std::string TypeName() const override { return "ThemeArea"; }
};
