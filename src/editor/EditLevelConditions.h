#pragma once
// The level index, author and level count the editor works on, and the load and save requests it
// raises as events; the editor page's load and save steps subscribe to them.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class EditLevelConditions : public engine::Component {
  public:
    std::string author;
    int levelIndex = 0;
    int levelLength = 0;

    engine::Event<int, bool, bool> OnLevelLoad;  // (index, checkModified, showError)
    engine::Event<int> OnSaveLevel;
    engine::Event<int> OnSaveNewLevel;
    engine::Event<> WantRepaint;

    void LoadLevel(int index, bool checkModified, bool showError);
    void SaveLevel(int index);
    // The save request, then the load request (index, false, true), so the new level shows at once.
    void SaveNewLevel(int index);
    void Repaint();

    std::string TypeName() const override { return "EditLevelConditions"; }
};
