#pragma once
// Portal panels: an entrance (PortalA) and an exit (PortalB) floor, paired by equal durability on
// every game-ready event. A piece above an entrance may fall when the cell below the paired exit
// can take it. A panel without a partner lets nothing fall through it.
#include <map>
#include <string>

#include "board/PanelDefinition.h"
#include "engine/core/Event.h"

class Board;

class PortalPanel : public PanelDefinition {
  public:
    void Awake() override;

    bool IsFillable(BoardPanel*) override { return true; }
    bool IsMatchable(BoardPanel*) override { return true; }
    bool IsStealable(BoardPanel*) override { return true; }
    bool IsSwitchable(BoardPanel*) override { return true; }
    bool IsDestroyable(BoardPanel*) override { return false; }
    bool IsSplashHitable(BoardPanel*) override { return false; }
    bool IsDestroyablePiece(BoardPanel*) override { return true; }

    // The paired cell of the other kind; reported and none for a cell without a partner.
    Board* GetOtherSide(Board* bd);
    // Rebuilds the pairs: each cell of this kind, in board order, with the first cell of the other
    // kind of equal durability.
    void OnGameReady();

    std::map<Board*, Board*> portalDict;

  protected:
    virtual bool IsOtherKind(PanelDefinition* pnd) const = 0;
    // The partner of the panel's cell without a report; none without one.
    Board* Partner(BoardPanel* bp) const;

  private:
    engine::Subscription readySubscription;
};

class PortalA : public PortalPanel {
  public:
    bool IsSolid(BoardPanel*) override { return true; }
    // The cell below the paired exit takes pieces.
    bool IsFallable(BoardPanel* bp) override;
    std::string TypeName() const override { return "PortalA"; }

  protected:
    bool IsOtherKind(PanelDefinition* pnd) const override;
};

class PortalB : public PortalPanel {
  public:
    bool IsSolid(BoardPanel*) override { return false; }
    // The cell below takes pieces and the paired entrance lets its piece drop.
    bool IsFallable(BoardPanel* bp) override;
    std::string TypeName() const override { return "PortalB"; }

  protected:
    bool IsOtherKind(PanelDefinition* pnd) const override;
};
