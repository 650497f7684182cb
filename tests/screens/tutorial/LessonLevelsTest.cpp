// The lessons of the shipped levels, both data sets, played as they ask on the real play page:
// each step's pair is accepted and makes its run within the step's cells (or, on a two-cell step,
// sets off the special standing there), a step without a pair waits for Next, and every step of
// the lesson is reached, whatever the refill (eight seeds). The booster lessons arm the hammer on
// its one cell or end with their panel's OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardTypes.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/PieceDefinition.h"
#include "board/SLFUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/UniformRandom.h"
#include "engine/input/InputScript.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"
#include "modules/locator/DependencyResolverManager.h"
#include "modules/network/NetworkChecker.h"
#include "platform/Debugger.h"
#include "platform/DebuggerInstance.h"
#include "screens/Director.h"
#include "screens/Function.h"
#include "screens/GameScene.h"
#include "screens/ItemHandler.h"
#include "screens/PlayScene.h"
#include "screens/TutorialHandler.h"

namespace {

constexpr int kSeeds = 8;
// Ten minutes of game time: far beyond any lesson.
constexpr int kFrameCap = 60 * 60 * 10;

struct Lesson {
    std::string set;
    int index;
};

void PrintTo(const Lesson& lesson, std::ostream* os) {
    *os << lesson.set << " level " << lesson.index + 1;
}

Point Cell(int cell) {
    return Point(cell % 9, cell / 9);
}

class LessonLevelsTest : public ::testing::TestWithParam<Lesson> {
  protected:
    LessonLevelsTest() {
        engine::Preferences::Install(nullptr);
        Larkspire::Diagnostics::Debugger::SetDebuggerInstance(
            std::make_shared<Larkspire::Diagnostics::DebuggerInstance>());
        OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>());
        engine::Screen::SetResolution(540, 960);
        OrvModule::Network::NetworkChecker::SetProbesAllowed(false);
        GameScene::Register();
    }
    ~LessonLevelsTest() override {
        Director::firstLevelIndex.reset();
        PlayScene::Configure({});
        SLFUtils::GM(nullptr);
        Function::ResetScale();
    }

    bool Load(const std::string& set) {
        Function::DataSet(set);
        Root::SetPostfix(set);
        Root::Reload();
        std::shared_ptr<Data::Root> root = Root::Data();
        if (!root) return false;
        root->Initialize();
        return root->ThemeAt(0) && root->ThemeAt(0)->LevelAt(GetParam().index);
    }

    // The run the pair's first piece makes where it lands, within the board's own run search: the
    // cells of the row and of the column through the landing cell, the landing cell too.
    std::set<int> RunOf(GameManager& gm, Point from, Point to) {
        std::set<int> cells;
        Board* a = gm.Item(from);
        Board* b = gm.Item(to);
        if (!a || !b || !a->IsFilled()) return cells;
        const SLF_DIRECTION except = b->GetNeighborDirection(a);
        const int color = a->ColorIndex();
        auto add = [&cells](const std::vector<Board*>& list) {
            if (list.size() < 2) return;
            for (const Board* bd : list) cells.insert(bd->PT().x + 9 * bd->PT().y);
        };
        add(gm.GetRowMatchableBoards(b, color, except));
        add(gm.GetColMatchableBoards(b, color, except));
        if (!cells.empty()) cells.insert(to.x + 9 * to.y);
        return cells;
    }

    // The hammer lesson arms the hammer and takes only its cell; the other booster lessons end with
    // their panel's OK.
    std::string PlayItemStep(GameManager& gm, TutorialHandler& tutorial,
                             const TutorialHandler::TutorialData& step) {
        std::string faults;
        if (step.tutorialItem == GAME_ITEM::HAMMER) {
            ItemHandler* items = ItemHandler::Current();
            if (!items) return "no booster bar; ";
            if (gm.SelectedItem() != GAME_ITEM::HAMMER) faults += "the hammer is not armed; ";
            items->OnClickPanel(Cell(step.arrowBlock == 31 ? 30 : 31));
            if (items->UsedCount(GAME_ITEM::HAMMER) != 0) faults += "the hammer struck another cell; ";
            items->OnClickPanel(Cell(step.arrowBlock));
            for (int i = 0; i < 600 && tutorial.IsTutorial(); ++i) engine->StepFrames(1);
            if (items->UsedCount(GAME_ITEM::HAMMER) != 1) faults += "the hammer did not strike its cell; ";
            if (tutorial.IsTutorial()) faults += "the hammer lesson did not end; ";
            return faults;
        }
        // The panel covers everything: the board under the curtain, the HUD under its masks.
        auto hudDark = [] {
            engine::GameObject* top = engine::InputScript::FindPath("PlayOverlay/MaskTop");
            engine::GameObject* bottom = engine::InputScript::FindPath("PlayOverlay/MaskBottom");
            return top && bottom && top->activeInHierarchy() && bottom->activeInHierarchy();
        };
        if (!hudDark()) faults += "the HUD stays bright beside the booster panel; ";
        engine::GameObject* ok = engine::InputScript::FindPath("Tutorial/OK");
        engine::Button* button = ok && ok->activeInHierarchy() ? ok->GetComponent<engine::Button>() : nullptr;
        if (!button) return "no OK on the booster panel; ";
        button->onClick.Invoke();
        if (tutorial.IsTutorial()) faults += "OK did not end the booster lesson; ";
        if (hudDark() && gm.SelectedItem() == GAME_ITEM::NONE) faults += "the HUD stays dark after OK; ";
        return faults;
    }

    // Plays the lesson of the level on one seed; the faults found, "" when each step did as asked.
    std::string PlayLesson(uint32_t seed) {
        engine::Preferences::Install(nullptr);
        PlayScene::Setup setup;
        setup.onPage = true;
        setup.mode = PlayDriver::Mode::Free;
        PlayScene::Configure(std::move(setup));
        Director::firstLevelIndex = GetParam().index;
        engine::UniformRandom::Seed(seed);
        engine->LoadScene(GameScene::kName);
        PlayDriver* driver = PlayScene::Driver();
        if (!driver) return "no driver";
        const std::vector<TutorialHandler::TutorialData> steps = TutorialHandler::Lesson(GetParam().index);
        std::string faults;
        int nextStep = 1;
        int waiting = 0;
        for (int frame = 0; frame < kFrameCap && nextStep <= static_cast<int>(steps.size()); ++frame) {
            engine->StepFrames(1);
            TutorialHandler* tutorial = TutorialHandler::Current();
            GameManager* gm = SLFUtils::GM();
            if (!tutorial || !gm) continue;
            const SLF_GAMESTATE state = gm->State();
            if (state == SLF_GAMESTATE::FINAL || state == SLF_GAMESTATE::BONUS ||
                state == SLF_GAMESTATE::OVER) {
                // The level is won (or lost) before the lesson's end: no end of turn shows more.
                return faults + "the level ended at step " + std::to_string(nextStep - 1) + "; ";
            }
            if (!tutorial->IsTutorial() || !tutorial->CurrentTutorial()) {
                // Ten seconds without a step: the lesson is over.
                if (++waiting <= 600) continue;
                return faults + "step " + std::to_string(nextStep) + " never shown; ";
            }
            if (!driver->Settled()) continue;
            const TutorialHandler::TutorialData& step = *tutorial->CurrentTutorial();
            if (step.step != nextStep) {
                faults += "step " + std::to_string(nextStep) + " passed over; ";
                nextStep = step.step;
            }
            waiting = 0;
            ++nextStep;
            if (step.tutorialType == TutorialHandler::TYPE::ITEMS) {
                faults += PlayItemStep(*gm, *tutorial, step);
                continue;
            }
            if (!step.moveableBlocks) {
                tutorial->OnClickNext();
                continue;
            }
            const Point from = Cell((*step.moveableBlocks)[0]);
            const Point to = Cell((*step.moveableBlocks)[1]);
            const std::string name = "step " + std::to_string(step.step) + ": ";
            if (step.blocks && step.blocks->size() == 2) {
                Board* a = gm->Item(from);
                Board* b = gm->Item(to);
                const bool combines = a && b && a->IsFilled() && b->IsFilled() &&
                                      (a->PD()->IsCombinable(a->Piece(), b->Piece()) ||
                                       b->PD()->IsCombinable(b->Piece(), a->Piece()));
                if (!combines) faults += name + "no special to set off; ";
            } else {
                const std::set<int> run = RunOf(*gm, from, to);
                const std::set<int> blocks(step.blocks->begin(), step.blocks->end());
                if (run.empty()) faults += name + "the pair makes no run; ";
                for (int c : run)
                    if (!blocks.count(c))
                        faults += name + "the run leaves the step's cells at " + std::to_string(c) + "; ";
            }
            const int movesBefore = gm->moves;
            gm->DragFromHere(from, to);
            for (int i = 0; i < 120 && gm->moves == movesBefore; ++i) engine->StepFrames(1);
            if (gm->moves == movesBefore) faults += name + "the swap was refused; ";
        }
        if (nextStep <= static_cast<int>(steps.size())) faults += "the lesson did not end; ";
        return faults;
    }

    std::unique_ptr<engine::Engine> engine;
};

std::vector<Lesson> ShippedLessons() {
    std::vector<Lesson> out;
    for (const char* set : {"MASTER", "B"})
        for (int index : {0, 1, 2, 3, 4, 8, 11, 12, 14, 18, 39}) out.push_back({set, index});
    return out;
}

TEST_P(LessonLevelsTest, EveryStepDoesWhatItShows) {
    ASSERT_TRUE(Load(GetParam().set));
    for (uint32_t seed = 1; seed <= kSeeds; ++seed)
        EXPECT_EQ(PlayLesson(seed), "")
            << GetParam().set << " --level " << GetParam().index << " seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LessonLevelsTest, ::testing::ValuesIn(ShippedLessons()),
                         [](const ::testing::TestParamInfo<Lesson>& info) {
                             char name[32];
                             std::snprintf(name, sizeof name, "%s_level%02d", info.param.set.c_str(),
                                           info.param.index + 1);
                             return std::string(name);
                         });

}  // namespace
