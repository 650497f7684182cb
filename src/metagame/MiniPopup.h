#pragma once
// The quest completion toast's panel: the quest type's box and the quest's goal.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct QuestInfo;

class MiniPopup : public engine::Component {
  public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> desc;

    void SetData(const QuestInfo& questInfo);

    std::string TypeName() const override { return "MiniPopup"; }
};
