#pragma once
// The floor layer of a cell: its behaviour comes from its panel rule object, and it owns the panel's
// views by role (a plain base tile, the panel's own view behind or in front of the piece, a lava-cake
// plate).
#include <any>
#include <array>
#include <functional>
#include <string>

#include "board/Layer.h"
#include "engine/core/Ref.h"

class Panel;
class PanelDefinition;

class BoardPanel : public Layer {
  public:
    enum class TYPE : int { DEFAULT = 0, BACK = 1, FRONT = 2, LAVACAKE = 3, COUNT = 4 };

    // From a board entry's JSON parameter text.
    BoardPanel(Board* owner, PanelDefinition* pnd, const std::string& param);
    // From values: stored as given, views rebuilt, no definition hook runs.
    BoardPanel(Board* owner, PanelDefinition* pnd, int durability, std::any info, int colorIndex);
    ~BoardPanel() override;

    void Reset(PanelDefinition* pnd, int durability, std::any info, int colorIndex);

    PanelDefinition* PND() const { return pnd; }
    // A change runs the old definition's destroy hook, rebuilds the views, then the new one's create hook.
    void PND(PanelDefinition* value);
    int Durability() const { return durability; }
    void Durability(int value);  // never below -1
    const std::any& Info() const { return info; }
    bool LampOn() const { return lampOn; }
    void LampOn(bool value) { lampOn = value; }

    engine::GameObject* GO() const override;
    void GO(engine::GameObject*) override {}
    Board* Owner() const override { return owner; }
    void Owner(Board* value) override;
    void RemoveAll() override { RemovePanel(); }

    // The BACK view, else the FRONT view, else none.
    Panel* GetPanel() const;
    Panel* GetPanel(TYPE type) const;
    engine::GameObject* Item(TYPE type) const;
    void SetPanelDict(TYPE type, Panel* panel);

    void UpdateTracker();
    void ChangePanel();
    void CreateDefaultPanel();
    void SetLavaCakePlatePanelScale();
    void RemovePanel();
    // With a delay the removal waits on a tween interval.
    void Remove(float delay, std::function<void()> onComplete);

    // ---- hits and destruction ----
    // A hit on the panel: onComplete(true) once its view's destroy has ended, onComplete(false) at
    // once when the panel cannot be destroyed. Answers the view's score.
    int Destroy(bool isByMatch, bool force, int matchColor, std::function<void(bool)> onComplete);
    // A hit on a panel that belongs to a group; the view decides what the group does.
    int GroupDestroy(int matchColor, std::function<void()> onComplete);
    // False for a jam jar, and for a burst cake that is spent; true otherwise (also for none).
    bool CanDestroy(PanelDefinition* pnd) const;
    // True unless some lamp of the board is still dark.
    bool IsAllLampsOn() const;
    void DestroyAllLamps();
    void DestroyAllLampsAnimation();
    // Durability below 0 makes the panel BASIC, otherwise the views are rebuilt.
    void Invalidate();
    void ConvertBasicPanel();
    // ---- end of hits and destruction ----

    bool IsSolid();
    bool IsFallable();
    bool IsFillable();
    bool IsMatchable();
    bool IsStealable();
    bool IsSwitchable();
    bool IsDestroyable();
    bool IsSplashHitable();
    bool IsDestroyablePiece();
    bool IsGroupDestroyable();

  private:
    std::array<engine::Ref<Panel>, static_cast<size_t>(TYPE::COUNT)> panelDict;
    bool lampOn = false;
    std::any info;
    PanelDefinition* pnd = nullptr;
    int durability = -1;
};
