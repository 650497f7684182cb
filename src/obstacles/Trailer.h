#pragma once
// The trailer's look: a coloured cart that carries its road. The road is the list of cells it will
// still enter, drawn as a row of pooled "Trail" tiles, with a pointer tile on the cart towards the
// next cell. The cart's animator plays "on" once a gained piece has landed on it and "off" after
// every move.
#include <deque>
#include <string>
#include <vector>

#include "board/Block.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

class Board;

// One road tile; its image shows how the road bends through its cell.
class Trail : public engine::Component {
  public:
    static constexpr const char* kTemplate = "Trail";
    engine::SpriteRenderer* sprite = nullptr;

    void Awake() override;
    // The pointer tile's image for a direction code.
    void SetBowlTrail(int code);
    // The tile's image for the road coming in along `from` and going out along `to`.
    void SetTrail(int from, int to);
    // The sprite name and x mirroring for a pair of codes; an empty name for no image.
    static std::pair<std::string, bool> GetSprite(int from, int to);

    std::string TypeName() const override { return "Trail"; }
};

class Trailer : public Block {
  public:
    static constexpr int kChildCount = 6;

    std::deque<engine::GameObject*> trailQueue;
    std::deque<Board*> roadBoardQueue;
    Trail* bowlTrail = nullptr;
    engine::Animator* animator = nullptr;

    void Awake() override;
    void Release() override;
    int ChildCount() const override { return kChildCount; }
    void SetColor(int colorIndex) override;
    // Lays the road of the entry's info text.
    void UpdatePiece(const std::string& json) override;

    // The next road cell, taken off the road; none at the road's end.
    Board* GetNextBoard();
    // Every road cell has been entered.
    bool IsEnd() const { return roadBoardQueue.empty() && trailQueue.empty(); }
    // The first road tile back to the pool.
    void RemoveRoad();
    void UpdateBowlTrail(bool isOn);
    void SetAnimation(const char* name);
    // 0 right, 1 left, 2 up, 3 down, -1 the same place.
    static int GetDir(engine::Vector3 from, engine::Vector3 to);

    std::string TypeName() const override { return "Trailer"; }

  private:
    void ClearRoad();
};

// The goal flag at the road's end: the same image whatever the colour.
class TrailerGoal : public Block {
  public:
    void SetColor(int colorIndex) override;
    std::string TypeName() const override { return "TrailerGoal"; }
};
