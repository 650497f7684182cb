#pragma once
// The burst cake: four coloured plates on a 2 x 2 square, each counting down its own hits. The hit
// that brings the last plate to 0 bursts the cake: the plates become basic floor, every piece of the
// cake's colour is hit with its power, and one item of the cake's goal is counted.
#include <string>
#include <vector>

#include "board/Panel.h"
#include "engine/core/Ref.h"
#include "obstacles/CakePlatePanel.h"

namespace engine {
class TextMesh;
}

class BurstCakePanel : public CakePlatePanel {
  public:
    enum class BURST_CAKE_TYPE : int { NONE = -1, LU = 0, RU = 1, RB = 2, LB = 3, MAX = 4 };

    // One plate's record: its corner ("t") and the board indices of the cake's four plates ("gi").
    struct Info {
        std::string Type;
        std::vector<int> groupIndexs;  // empty when the record names none
        std::string ToText() const;  // {"t":"LB","gi":[k,k+1,k+9,k+10]}
    };

    // An unknown name is NONE.
    static BURST_CAKE_TYPE TypeFromName(const std::string& name);
    // A missing or malformed text gives an Info without indices, so the plate never gathers a cake.
    static Info ParseInfo(const std::string& data);

    bool IsDestroyablePiece(BoardPanel*) override { return true; }
    bool IsGroupDestroyable(BoardPanel*) override { return true; }
    std::any ConvertToPanelInfo(const std::string& data) override { return ParseInfo(data); }

    std::string TypeName() const override { return "BurstCakePanel"; }
};

// The view of one plate: its number is the plate's durability.
class BurstCakePlate : public Panel {
  public:
    static constexpr int kBurstScore = 2;

    engine::Ref<engine::TextMesh> text;
    BurstCakePanel::BURST_CAKE_TYPE type = BurstCakePanel::BURST_CAKE_TYPE::NONE;
    int colorIndex = -1;
    std::vector<int> groupIndexs;

    void Init() override;
    void ChangePanelInfo(int colorIndex, int durability) override;
    void UpdatePanel(const std::any& info) override;
    // Answers kBurstScore when this hit bursts the cake, else 0; completes before it answers.
    int DestroyGroupPanel(BoardPanel* bp, std::function<void()> onComplete) override;

    std::string TypeName() const override { return "BurstCakePlate"; }
};
