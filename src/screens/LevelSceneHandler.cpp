#include "screens/LevelSceneHandler.h"

#include "leveldata/DataContainer.h"

int LevelSceneHandler::NextLevelNumber() {
    auto root = Root::Data();
    return (root ? root->TotalClearedLevelCount() : 0) + 1;
}

void LevelSceneHandler::OnWillEnter(const engine::Value&) {
    if (engine::Text* t = title.get_if()) t->text = "floe";
    if (engine::Text* t = nextLevel.get_if()) t->text = "Level " + std::to_string(NextLevelNumber());
}
