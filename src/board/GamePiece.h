#pragma once
// The piece layer of a cell: its behaviour comes from its piece rule object; it owns the piece's
// pooled view. Destroying or removing the piece empties the layer (no definition) without taking it
// out of its slot.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "board/Layer.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "leveldata/ExtraData.h"
#include "modules/tools/Point.h"

class Block;
class PieceDefinition;

class GamePiece : public Layer {
  public:
    enum class STATE : int { STABLE = 0, DROP = 1 };

    static const std::array<std::string, 6> QuartzSkin;

    // From a board entry's JSON parameter text.
    GamePiece(Board* owner, PieceDefinition* pd, const std::string& param);
    // From values: the time-bomb counter starts at the level's default.
    GamePiece(Board* owner, PieceDefinition* pd, int colorIndex);
    ~GamePiece() override;

    void Reset(PieceDefinition* pd, int colorIndex, const std::string* param = nullptr,
               bool isColorChanger = false);
    void ChangePiece(const std::string& name, const std::string* info);

    PieceDefinition* PD() const { return pd; }
    // The board engine only sets it to none; a definition gets a view by its template name.
    void PD(PieceDefinition* value);

    engine::GameObject* GO() const override { return piece.get_if(); }
    void GO(engine::GameObject* go) override;
    Board* Owner() const override { return owner; }
    void Owner(Board* value) override;
    // Writes the point into the view's tracker, when there is a view.
    void UpdateTracker(Point pt);
    void RemoveAll() override { Remove(0, nullptr); }

    ::Block* Block() const { return block.get_if(); }
    const std::shared_ptr<ExtraData>& PieceData() const { return pieceData; }
    void PieceData(std::shared_ptr<ExtraData> data) { pieceData = std::move(data); }

    int FallBackTime() const;
    void FallBackTime(int value);
    engine::Vector3 Position() const;
    void Position(engine::Vector3 value);
    engine::Vector3 LocalPosition() const;
    void LocalPosition(engine::Vector3 value);
    engine::Vector3 Scale() const;
    void Scale(engine::Vector3 value);
    engine::Vector3 OrgScale() const { return orgScale; }
    float Velocity() const { return velocity; }
    void Velocity(float value) { velocity = value; }

    STATE State() const { return state; }
    void State(STATE value) {
        if (state != value) state = value;
    }
    bool IsStable() const { return state == STATE::STABLE; }

    // The definition's flags; each asserts that there is a definition (false without one).
    bool IsMatchable() const;
    bool IsFallable() const;
    bool IsDestroyable() const;
    bool IsDestroyableShaded() const;
    bool IsSplashHitable() const;

    void Move(engine::Vector3 targetPos, float dur, std::function<void()> callback);
    void MoveSwap(engine::Vector3 targetPos, float dur, std::function<void()> callback);
    void ChangeColor(PieceDefinition* pd, int colorIndex, std::function<void()> callback);
    void ShootShockWave(engine::Vector3 newPosOffset, float duration, float delay);

    // The definition and view are let go at once; the view goes back to the pool after the delay
    // (at once without one), then onComplete runs.
    void Remove() { Remove(0, nullptr); }
    void Remove(float delay, std::function<void()> onComplete);
    // Completes every tween of the view (so its completions run) and gives it back to the pool.
    static void RemovePiece(engine::GameObject* go);

    // ---- hits and destruction ----
    // Destroys the piece: its effect, its power (with performPower), its destroy hook and relay
    // event; the layer is left empty at once, and what the piece leaves behind follows when the
    // effect has played, then onComplete. Answers the hook's score; a piece not destroyed by a match
    // adds a positive score itself. `force` is not used.
    int Destroy(bool isByMatch, bool performPower, bool force, PieceDefinition* hitPD, bool isShowEffect,
                int matchColor, std::function<void()> onComplete);
    int Destroy(bool isByMatch, bool performPower, bool force, int matchColor, PieceDefinition* hitPD,
                std::function<void()> onComplete) {
        return Destroy(isByMatch, performPower, force, hitPD, false, matchColor, std::move(onComplete));
    }
    // Gives the destroyed piece's view back and, unless `force`, leaves a blocker's after-piece.
    void Invalidate(engine::GameObject* go, PieceDefinition* destroyed, int matchColor, bool force);

    // ---- end of hits and destruction ----



    // ---- drop ----
    // One leg of a fall to the owner cell, speeding up by gravity each leg; a last straight leg
    // ends in the landing bounce. onComplete runs once, also when the view is given back mid-leg.
    void Drop(bool isEndOfDrop, bool isDropFromSide, std::function<void()> onComplete);
    // Leaves the board through a portal: a linear move to target at the fall speed, then callback.
    void MoveOut(engine::Vector3 target, std::function<void()> callback);
    // ---- end of drop ----

    std::string ToString() const;

  private:
    engine::Vector3 orgScale = engine::Vector3::One();
    STATE state = STATE::STABLE;
    engine::Ref<engine::GameObject> piece;
    engine::Ref<::Block> block;
    PieceDefinition* pd = nullptr;
    int fallBackTime = 0;
    std::shared_ptr<ExtraData> pieceData;
    float velocity = 0;
};
