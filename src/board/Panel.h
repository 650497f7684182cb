#pragma once
// The view of a floor panel. Panel kinds with special looks derive from it and override the
// virtual operations. The board waits on some of them: a derived UpdatePanelAnimation,
// DestroyPanel (with a delay) or DestroyGroupPanel must call the completion it receives exactly
// once, and ShowHitEffect answers the seconds the panel's destroy waits.
#include <any>
#include <functional>
#include <string>

#include "board/Entity.h"
#include "board/PanelTracker.h"
#include "engine/core/Math.h"

class BoardPanel;

class Panel : public Entity {
  public:
    static constexpr const char* kSortingLayer = "GameBoard";

    PanelTracker* PT = nullptr;

    // Caches the transform, makes sure of tracker and collider (a new collider sits at z 10),
    // drops a rigid body, puts the active sprites on "GameBoard" order 0, then Init().
    void Awake() override;

    // Virtual operations, in slot order after the recycler's.
    void Release() override;
    void Reset() override;
    virtual void Init() {}
    virtual void UpdatePanel(const std::any& /*info*/) {}
    virtual void ChangePanelInfo(int /*colorIndex*/, int /*durability*/) {}
    // The base has no animation. It still completes, so a misconfigured view cannot hang the board.
    virtual void UpdatePanelAnimation(std::function<void()> onComplete);
    // Waits `delay` seconds, then completes; answers the definition's destroy score.
    virtual int DestroyPanel(BoardPanel* bp, float delay, std::function<void()> onComplete);
    // The base completes at once and scores 0, so a group hit on a plain view never hangs.
    virtual int DestroyGroupPanel(BoardPanel* bp, std::function<void()> onComplete);
    virtual int DestroyPanel(BoardPanel* /*bp*/, std::function<void()> /*onComplete*/) { return 0; }
    virtual float ShowHitEffect(BoardPanel* /*bp*/, int /*matchColor*/) { return 0; }

    void SetLocalPosition(engine::Vector3 position);
    void MoveLocalPosition(engine::Vector3 dir);

    std::string TypeName() const override { return "Panel"; }
};
