#pragma once
// The objects a board needs in a play scene: the two scene objects carrying the rule objects from
// assets/settings, and a game manager wired to its outline and to a goal overlay with its booster
// bar. The camera, the cell scale and the view templates are the caller's.
#include "engine/core/GameObject.h"

class DashBound;
class GameManager;
class ItemHandler;
class PlayOverlayHandler;

struct BoardScene {
    engine::GameObject* pieceManager = nullptr;
    engine::GameObject* panelManager = nullptr;
    GameManager* gm = nullptr;
    DashBound* bound = nullptr;
    PlayOverlayHandler* overlay = nullptr;
    ItemHandler* items = nullptr;

    // The rule objects only, so a caller may adjust them before the manager registers them.
    static BoardScene CreateRuleObjects();
    // The manager over rule objects made by CreateRuleObjects; it wakes at once.
    void CreateManager();
    static BoardScene Create() {
        BoardScene scene = CreateRuleObjects();
        scene.CreateManager();
        return scene;
    }
};
