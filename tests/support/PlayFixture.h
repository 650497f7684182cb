#pragma once
// A level played to its end: the board fixture with the seeds fixed, the clear banner's popup
// parent, the play page, and every game-over recorded.
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "screenfw/PopupManager.h"
#include "screens/ClearAnimationHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/PlaySceneHandler.h"
#include "support/BoardFixture.h"

namespace support {

// No run anywhere. Two red moves: (1,1) down to (1,0) in the bottom row, (7,7) up to (7,8) in the
// top row, far from the first one's refill.
inline constexpr const char* kTwoRedMoves = R"(
    r y g b p o r g r
    g b p o r y g r p
    o r y g b p o r y
    b p o r y g b p o
    y g b p o r y g b
    p o r y g b p o r
    r y g b p o r y g
    g r p o r y g b p
    r g r b p o r y g
)";

class PlayLevelTest : public BoardTest {
  protected:
    PlayLevelTest() {
        PopupManager::Clear();
        PopupManager::ClearPopups();
        engine::UniformRandom::Seed(11);
        LSCommon::LSTool::UseSeed(true);
        LSCommon::LSTool::Seed(5);
        ClearAnimationHandler::CreateParent();
        overs = SLFRelay::OnGameOver.Subscribe([this](bool win, int grade, int score) {
            gameOvers.push_back({win ? 1 : 0, grade, score});
        });
    }
    ~PlayLevelTest() override {
        PopupManager::Clear();
        LSCommon::LSTool::UseSeed(false);
    }

    // The pictured level, `moves` allowed, `reds` red pieces to collect, and the play page.
    void Ready(int moves, int reds, const char* picture = kTwoRedMoves) {
        Load(picture);
        level->allowedMoves = moves;
        level->missionDatas = std::vector<Data::MissionData>{
            {static_cast<int>(PlayOverlayHandler::MISSION::COLLECT_JEWEL), 0, reds}};
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
        playScene = engine::GameObject::Create("PlayScene")->AddComponent<PlaySceneHandler>();
        GM().playScenehandler = engine::Ref<PlaySceneHandler>(playScene);
    }
    // The line pieces on the board.
    int LineCount() {
        int n = 0;
        for (Board* bd : GM().Boards())
            if (bd->IsFilled() && (bd->PD()->pieceType == PieceDefinition::PieceType::HORIZONTAL ||
                                   bd->PD()->pieceType == PieceDefinition::PieceType::VERTICAL))
                ++n;
        return n;
    }

    engine::Subscription overs;
    std::vector<std::vector<int>> gameOvers;
    PlaySceneHandler* playScene = nullptr;
};

}  // namespace support
