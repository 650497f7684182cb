#pragma once
// The rainbow piece: born from a run of five, it has no colour of its own. Its power clears every
// piece of one colour; swapped with a plain piece it clears that piece's colour, with a line piece,
// a bomb or an X it first turns that colour's normal pieces into specials and then sets them all
// off, and with another rainbow it clears the whole board ring by ring. Every pairing with a rainbow
// is performed here: no other special combines with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/PieceDefinition.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "specials/RainbowPiece.h"

class GameManager;

class SpecialFive : public PieceDefinition {
  public:
    // Assigned and cleared by the quest module; raised with the pre-level booster number of the
    // rainbow for every rainbow that goes or combines.
    static std::function<void(int)> OnAchieveQuest;
    static constexpr int kBoosterRainbow = 0;

    static constexpr float kEffectTime = 1.5f;
    static constexpr float kStartDelay = 0.3f;
    static constexpr float MATCH_ANIM_DURATION = 0.08f;
    static constexpr float DESTROY_DURATION = 1.3f;
    // The sweep's beams follow each other this far apart and each hit lands startDelay later.
    static constexpr float kBeamStep = 0.05f;
    // The partner of rainbow + plain piece is hit this long after the sweep.
    static constexpr float kPartnerDelay = 0.25f;
    // What the swap input waits at least after a rainbow combination with a special.
    static constexpr float kSpecialWait = 2.0f;
    static constexpr float kTwoEffectTime = 2.15f;
    // The rings of rainbow + rainbow start after this and follow each other by sequenceDelay.
    static constexpr float kRingStart = 1.0f;
    static constexpr float kRingEnd = 0.3f;
    static constexpr int kShadeScore = 100;

    float effectTime() const override { return kEffectTime; }
    float startDelay() const override { return kStartDelay; }
    bool IsSpecial() const override { return true; }
    void OnPieceCreate(GamePiece* gp) override;
    int OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) override;
    int GetColorIndex() override { return 0; }
    float ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) override;
    void PerformPower(GamePiece* gp) override;
    bool IsCombinable(GamePiece* gp, GamePiece* other) override;
    float PerformCombinationPower(Board* from, Board* to, GamePiece* gp, GamePiece* other) override;
    std::shared_ptr<std::vector<Board*>> GetMatchedBoards(
        std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) override;
    bool Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) override;

    const char* BirthSound() const override { return "special_make_rainbow"; }
    void BeforeBirthAnimation(GamePiece* gp) override;
    std::string TypeName() const override { return "SpecialFive"; }

    // One hold on the wait step, given back at most once, and never to a later game: a reset or the
    // end of a game has voided it by then. A hold dropped unreleased gives itself back.
    class PumpHold {
      public:
        PumpHold() = default;
        PumpHold(const PumpHold&) = delete;
        PumpHold& operator=(const PumpHold&) = delete;
        ~PumpHold() { Release(); }
        void Take();
        void Release();

      private:
        engine::Ref<GameManager> gm;
        uint64_t ticket = 0;
        bool held = false;
    };
    using PieceList = std::vector<std::weak_ptr<GamePiece>>;

    // The single power's routine, from the rainbow's cell.
    engine::Routine CoPerformRainbowPower(Board* to, int colorIndex);
    // Rainbow + plain piece: the sweep of the partner's colour from `to`.
    engine::Routine CoPerformRainbowPower(Board* from, Board* to, GamePiece* gp, GamePiece* other);
    // The colour sweep from bd: each stable piece of the colour gets a beam and a hit; the swept cells
    // (bd too) join splashHitBoards when one is given. A colour below 0 is drawn from the board.
    engine::Routine PerformRainbowPower(Board* bd, int colorIndex, std::vector<Board*>* splashHitBoards,
                                        engine::Ref<RainbowPiece> rainbow);
    // Splash hits on the neighbours of the listed cells, in the colour c.
    void SplashHit(const std::vector<Board*>& splashHitBoards, int colorIndex);
    // Rainbow + line and rainbow + bomb: that colour's normal pieces become line pieces (or rainbow
    // bombs), then the chain destroy sets them off.
    engine::Routine PerformRainbowHV(std::shared_ptr<GamePiece> gp, int colorIndex,
                                     engine::Ref<RainbowPiece> rainbow, Board* rainbowBd);
    engine::Routine PerformRainbowBombPower(Board* bd, int colorIndex, engine::Ref<RainbowPiece> rainbow,
                                            Board* rainbowBd);
    // Rainbow + X, all at once: that colour's normal pieces become rainbow X pieces.
    void PerformRainbowXPower(Board* bd, int colorIndex);
    // The acting rainbow's layer is held for its goal, counted once the rings are done.
    engine::Routine CoPerformRainbowRainbowPower(Board* from, Board* to, std::shared_ptr<GamePiece> acting,
                                                 int score, Point otherAt, int otherColor);
    // Sets the collected pieces off together once the board is idle; gives back `hold` first.
    engine::Routine CoChainDestroy(PieceList deathNote, std::string soundFilename, float delay,
                                   std::shared_ptr<PumpHold> hold);
    // One shade layer under gp goes, worth kShadeScore; 0 when there is none to take.
    int DestroyShade(GamePiece* gp);
    void ShowMatchIdleAnimation(engine::Ref<RainbowPiece> rainbow, bool isNormalBlock, float delay);
    engine::Routine Recycle(engine::Ref<engine::GameObject> obj, float waitTime);
    // The view of gp when it is a rainbow's.
    static engine::Ref<RainbowPiece> ViewOf(GamePiece* gp);

  private:
    // The conversion pass of rainbow + line and rainbow + bomb over the partner's colour, beams from
    // the partner's cell `source`. `make` answers the rule object a normal piece becomes; the
    // collected pieces go into `collected`.
    engine::Routine ConvertColor(Board* source, int colorIndex, std::function<PieceDefinition*()> make,
                                 PieceList& collected);
};
