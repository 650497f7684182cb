#pragma once
// One quest card of the board: the candidate's title, goal and icon on its type's background; when
// its quest runs, the progress line and the give-up and play buttons instead of the select button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "metagame/QuestInfo.h"

namespace engine {
class GameObject;
class Image;
class LayoutElement;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class QuestHandler;

class QuestItem : public engine::Component {
  public:
    static constexpr float BG_HEIGHT = 139;
    static constexpr float BG_HEIGHT_COMPLETE = 178;
    static constexpr float EXPLAIN_POS_Y_COMPLETE = -28;

    // Raised by a card's "Play": the map page plays the next level.
    static engine::Event<>& OnReady();
    // The board, set when it first runs.
    static inline engine::Ref<QuestHandler> questHandler;

    engine::Ref<engine::LayoutElement> layoutElement;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> desc;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::GameObject> selectButton;
    engine::Ref<engine::GameObject> progressForm;
    engine::Ref<engine::GameObject> explainForm;  // the explanation line
    engine::Ref<engine::Image> progressImage;
    engine::Ref<engine::Text> progressText;

    QuestInfo Quest;
    bool IsSelected = false;
    int targetCount = 1;
    bool isLevelupQuest = false;

    void Init(const QuestInfo& info);
    void SetState(bool isSelected);
    void UpdateProgress();

    void OnClickSelect();
    void OnClickGiveup();
    void OnClickPlay();

    std::string TypeName() const override { return "QuestItem"; }
};
