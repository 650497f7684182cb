#include <gtest/gtest.h>

#include <vector>

#include "board/GameManager.h"
#include "board/NormalPiece.h"
#include "board/PieceDefinition.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;

// A special kind of its own, so the birth is seen without any match rule choosing it.
class BornKind : public PieceDefinition {
  public:
    bool IsSpecial() const override { return true; }
};

class SpecialBirthTest : public BoardTest {
  protected:
    BornKind* kind = nullptr;
    SpecialBirthTest() {
        kind = pieceManager->AddComponent<BornKind>();
        kind->pieceType = PieceDefinition::PieceType::TRAILER_PAW;
        kind->createScore = 200;
        kind->isFallable = true;
        kind->isDestroyable = true;
        kind->isMatchable = true;
        kind->viewTemplate = pieceManager->GetComponent<NormalPiece>()->viewTemplate;
    }
    static constexpr const char* kBoard = R"(
        r y g . . . . . .
        g b p . . . . . .
        o r y . . . . . .
    )";
};

// The cell keeps its colour and takes the new kind once its old piece is gone; a reset in between
// leaves the new board alone.
TEST_F(SpecialBirthTest, BornInTheCellsColourUnlessTheLevelMovedOn) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        Load(kBoard);
        Board* bd = &At(1, 1);
        std::vector<Board*> x, y;
        int score = -1;
        EXPECT_EQ(Mark(1, 1), "b");
        EXPECT_TRUE(kind->SpecialBirth(bd, x, y, score));
        EXPECT_EQ(Mark(1, 1), ".");
        EXPECT_EQ(bd, &At(1, 1));
        EXPECT_GE(score, 200);
        if (reset) GameManager::NextLevelGeneration();
        Frames(60);
        EXPECT_EQ(Mark(1, 1), reset ? "." : "52:b");
    }
}

}  // namespace
