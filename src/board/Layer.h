#pragma once
// The base of every cell layer: the model of one thing on a cell, owning the pooled views that show
// it. Layers are held by the cell's slots (shared, so a piece layer can change cells with its piece).
#include <memory>

#include "engine/core/GameObject.h"

class Board;
class GameManager;

// Delayed work on a layer holds it weakly (weak_from_this), so a layer dropped from its slot in the
// meantime is never touched.
class Layer : public std::enable_shared_from_this<Layer> {
  public:
    Layer() = default;
    explicit Layer(Board* owner) : owner(owner) {}
    virtual ~Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    GameManager* GM() const;

    int ColorIndex() const { return colorIndex; }
    // Never below -1 (none).
    void ColorIndex(int value) {
        if (value < -1) value = -1;
        if (colorIndex != value) colorIndex = value;
    }

    // The layer's main view object, none without one.
    virtual engine::GameObject* GO() const = 0;
    virtual void GO(engine::GameObject* go) = 0;
    virtual Board* Owner() const = 0;
    virtual void Owner(Board* owner) = 0;
    // Gives every view of the layer back to the pool.
    virtual void RemoveAll() = 0;

  protected:
    Board* owner = nullptr;
    int colorIndex = -1;
};
