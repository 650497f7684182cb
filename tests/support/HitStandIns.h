#pragma once
// Stand-ins for the layers and rule objects a hit reaches that come with their own mechanisms: a
// cage, a shade, panel kinds with their answers as fields, a lava-cake plate and a blocker. Each
// writes what it takes into a journal.
#include <functional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/HitTargets.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "obstacles/LavaCakePlatePanel.h"

namespace support {

using Journal = std::vector<std::string>;

inline std::string Joined(const Journal& j) {
    std::string out;
    for (const std::string& e : j) out += (out.empty() ? "" : ",") + e;
    return out;
}

class TestCage : public CageHitLayer {
  public:
    TestCage(Journal& journal, int durability) : journal(&journal), durability(durability) {}
    engine::GameObject* GO() const override { return nullptr; }
    void GO(engine::GameObject*) override {}
    Board* Owner() const override { return owner; }
    void Owner(Board* value) override { owner = value; }
    void RemoveAll() override { journal->push_back("cage views back"); }
    int Durability() const override { return durability; }
    void Destroy(int, bool destroyAll, std::function<void()> onComplete) override {
        journal->push_back(destroyAll ? "cage all" : "cage");
        durability = destroyAll ? 0 : durability - 1;
        onComplete();
    }
    Journal* journal;
    int durability;
};

class TestShade : public ShadeHitLayer {
  public:
    explicit TestShade(Journal& journal) : journal(&journal) {}
    engine::GameObject* GO() const override { return nullptr; }
    void GO(engine::GameObject*) override {}
    Board* Owner() const override { return owner; }
    void Owner(Board* value) override { owner = value; }
    void RemoveAll() override {}
    int Destroy() override {
        journal->push_back("shade");
        return 500;
    }
    // Never runs out, so every hit that may reach it does.
    int ShadedDurability() const override { return 0; }
    Journal* journal;
};

// A panel kind with its answers as fields; no skin, so it has no views.
template <typename Base>
class Configurable : public Base {
  public:
    Configurable() {
        this->hasNoSkin = true;
        this->destroyScore = 70;
    }
    bool destroyable = false;
    bool splashHitable = false;
    bool destroyablePiece = true;
    bool group = false;
    Journal* journal = nullptr;
    bool IsSolid(BoardPanel*) override { return false; }
    bool IsFallable(BoardPanel*) override { return true; }
    bool IsFillable(BoardPanel*) override { return true; }
    bool IsMatchable(BoardPanel*) override { return true; }
    bool IsStealable(BoardPanel*) override { return true; }
    bool IsSwitchable(BoardPanel*) override { return true; }
    bool IsDestroyable(BoardPanel*) override { return destroyable; }
    bool IsSplashHitable(BoardPanel*) override { return splashHitable; }
    bool IsDestroyablePiece(BoardPanel*) override { return destroyablePiece; }
    bool IsGroupDestroyable(BoardPanel*) override { return group; }
    void OnHit(BoardPanel* bp) override {
        if (journal) journal->push_back(group ? "group" : "panel");
        // A lamp lights when it is hit.
        if (this->panelType == PanelDefinition::PanelType::LAMP) bp->LampOn(true);
    }
};
using TestPanel = Configurable<PanelDefinition>;

class TestPlate : public Configurable<LavaCakePlatePanel> {
  public:
    void DestroyPanel(BoardPanel*, std::function<void()> onComplete) override {
        journal->push_back("plate");
        onComplete();
    }
};

class TestBlocker : public PieceDefinition, public BlockerAfterPiece {
  public:
    TestBlocker() {
        isDestroyable = true;
        isSplashHitable = true;
    }
    int after = -1;
    int kind = 0;
    bool IsBlocker() const override { return true; }
    int AfterPieceIndex() const override { return after; }
    int BlockerType() const override { return kind; }
};

}  // namespace support
