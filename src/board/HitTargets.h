#pragma once
// What a hit needs of the layers and rule objects whose mechanisms stand apart from the board engine:
// the cage, the shade and the blocker's after-piece derive from these, so the destroy order reaches
// them without knowing their kinds. And the two helpers every deferred step of
// a hit uses: the level guard and the run-once completion.
#include <cstdint>
#include <functional>
#include <memory>

#include "board/Layer.h"
#include "board/PanelDefinition.h"
#include "engine/core/Ref.h"

class BoardPanel;

// Taken when a hit defers work. The work runs only while the level it was scheduled for is still the
// one in play (a reset or leaving the play scene moves the generation on) and the game manager that
// owns the cells is still alive.
class LevelGuard {
  public:
    LevelGuard();
    bool Live() const;

  private:
    uint64_t generation;
    engine::Ref<GameManager> gm;
    bool hadManager = false;
};

// f runs at most once, however often the answer is called.
inline std::function<void()> CallOnce(std::function<void()> f) {
    auto pending = std::make_shared<std::function<void()>>(std::move(f));
    return [pending] {
        if (!*pending) return;
        auto run = std::move(*pending);
        *pending = nullptr;
        run();
    };
}

// The layer in the CAGE slot.
class CageHitLayer : public Layer {
  public:
    using Layer::Layer;
    virtual int Durability() const = 0;
    // One hit (the whole cage with destroyAll); onComplete runs once, when the cage has played it.
    virtual void Destroy(int matchColor, bool destroyAll, std::function<void()> onComplete) = 0;
};

// The layer in the SHADE slot.
class ShadeHitLayer : public Layer {
  public:
    using Layer::Layer;
    // Removes one shade layer; answers its score.
    virtual int Destroy() = 0;
    // ---- shade and cage ----
    // Layers left minus one: 0 for the last layer, -1 once none is left.
    virtual int ShadedDurability() const = 0;
    // ---- end of shade and cage ----
};

// A blocker's rule object (IsBlocker): the piece its destruction leaves behind.
class BlockerAfterPiece {
  public:
    // The blocker kind whose after-piece keeps the blocker's own colour.
    static constexpr int ICE_BRICK = 1;

    virtual ~BlockerAfterPiece() = default;
    // The piece type left behind; -1 for none.
    virtual int AfterPieceIndex() const = 0;
    virtual int BlockerType() const = 0;
};
