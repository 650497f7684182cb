#pragma once
// The game's popups of the play page and the level map, built in code as hidden children of a
// scene's popup parent: the ready, start, pause, continue, fail, clear, quit, quest-unlock,
// settings, exit, error, purchase alert, episode-clear, claim and star-chest popups, the lives and
// booster cards, the shop and bundle offer, the daily wheel and the piggy bank. Each dialog carries
// the game's PopupAnimation.
namespace engine {
class Transform;
}

class GamePopups {
  public:
    // Adds every game popup (hidden) under the scene's popup parent, before the parent wakes.
    static void BuildAll(engine::Transform& popupParent);
    // Registers their component types / loads their templates once (safe to call twice).
    static void RegisterTypes();
};
