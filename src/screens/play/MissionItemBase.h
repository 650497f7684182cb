#pragma once
// A goal widget without counting: the item face (icon and count) or the score face, and the tick
// marks the popups show for a goal that is met.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "leveldata/Records.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class MissionItemBase : public engine::Component {
  public:
    engine::Ref<engine::GameObject> score;      // the score-goal face
    engine::Ref<engine::GameObject> mission;    // the item-goal face
    engine::Ref<engine::GameObject> imageIcon;  // an Image
    engine::Ref<engine::GameObject> textCount;  // a Text: the count of an item goal
    engine::Ref<engine::GameObject> scoreText;  // a Text: the number of the score goal
    std::vector<engine::Ref<engine::GameObject>> completeIcons;
    bool isScoreMission = false;

    void SetInfo(const Data::MissionData& missionData);
    virtual void SetRemainCount(int remainCount);
    void SetRemainCountInContinuePopup(int remainCount);

    std::string TypeName() const override { return "MissionItemBase"; }

  protected:
    engine::Image* Icon() const;
    static engine::Text* TextOf(const engine::Ref<engine::GameObject>& object);
    static void SetText(const engine::Ref<engine::GameObject>& object, int value);
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);
};
