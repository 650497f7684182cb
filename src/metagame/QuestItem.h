#pragma once
// One quest card of the quest board, first cut: a title and a "Play" button whose press raises the
// board's play request. The quests' own work gives the card its goal and progress.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class QuestItem : public engine::Component {
  public:
    // Raised by a card's "Play": the map page plays the next level.
    static engine::Event<>& OnReady();

    int index = 0;
    engine::Ref<engine::Text> title;  // may be none

    void OnClickPlay();

    std::string TypeName() const override { return "QuestItem"; }
};
