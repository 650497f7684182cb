// Hits on a cell: the destroy order and its scores, delays, stale work of a reset level, panel and
// lamp destroys, what a blocker leaves behind, removals and the trailer's pass.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "board/NormalPiece.h"
#include "board/PanelDefinition.h"
#include "board/SLFRelay.h"
#include "engine/tween/Tweens.h"
#include "modules/pool/LSPool.h"
#include "screens/PlayOverlayHandler.h"
#include "support/BoardFixture.h"
#include "support/HitStandIns.h"

namespace {

using support::BoardTest;
using support::Joined;
using support::Journal;
using support::TestBlocker;
using support::TestCage;
using support::TestPanel;
using support::TestPlate;
using support::TestShade;

class BoardHitTest : public BoardTest {
  public:  // the case tables set cells up through the fixture
    // Each call adds a fresh component, so flags set on a kind in one table case do not carry over
    // into the next. The returned reference is what the setters and ResetPanel or ResetPiece work
    // on.
    template <typename T>
    T& Kind() {
        return *kinds->AddComponent<T>();
    }
    // The defaults describe a panel that takes direct hits but no splashes and lets the piece on
    // it be destroyed. With destroyablePiece false the panel takes the hit and the piece stays.
    TestPanel& Panel(bool destroyable, bool splashHitable = false, bool destroyablePiece = true) {
        TestPanel& p = Kind<TestPanel>();
        p.destroyable = destroyable;
        p.splashHitable = splashHitable;
        p.destroyablePiece = destroyablePiece;
        p.journal = &journal;
        return p;
    }
    // Durability is the number of hits the cage stands: at 1 the first hit removes it, at 2 the
    // first hit leaves it in its slot.
    void Cage(Board& bd, int durability = 1) {
        bd.SetLayer(Board::LAYER::CAGE, std::make_shared<TestCage>(journal, durability));
    }
    void Shade(Board& bd) { bd.SetLayer(Board::LAYER::SHADE, std::make_shared<TestShade>(journal)); }
    // A hit whose completion writes "done" into the journal.
    int HitNow(Board& bd, bool byMatch, bool splash, int matchColor = -1, float delay = 0) {
        // The result is what Hit answers at the call, before any frame has run. It is not the same
        // as the score added to the game, so tests check the two separately. A matchColor of -1
        // stands for a hit without a colour.
        return bd.Hit(byMatch, true, delay, splash, nullptr, false, matchColor,
                      [this] { journal.push_back("done"); });
    }
    PlayOverlayHandler& Overlay() { return *GM().playOverlayHandler.get_if(); }

    engine::GameObject* kinds = engine::GameObject::Create("stand-in kinds").get();
    // Names the fixture's plain panel view.
    engine::Ref<engine::GameObject> backView = engine::GameObject::Create("BackPanel")->ref();
    // The journal lives for the whole test, not for one case. A loop over cases has to clear it,
    // or the entries of the last case show up in the next comparison.
    Journal journal;
};

// The cases walk down the layers of one cell: cage, piece, panel, shade. Each expects the exact
// journal, so a layer hit out of turn, a second layer hit by mistake or a completion called twice
// all fail. The piece with a shade is the case where two layers go at once, and its result is the
// sum: 20 for the piece by a match and 500 for the shade give 520.
TEST_F(BoardHitTest, OneLayerTakesEachHitInTheDestroyOrderAndTheHitEndsOnce) {
    struct Case {
        const char* name;
        std::function<void(BoardHitTest&, Board&)> setUp;
        bool byMatch, splash;
        std::string took;  // the journal once the hit has played out
        bool emptyAfter;
        // "returned" is Hit's answer and "added" is the change of the game's score. For a piece by
        // a match they are 20 and 0, since the caller adds the run's score; for a power they are
        // 30 and 30. Adding the answer again after a power hit would count it twice.
        int returned, added;
    } cases[] = {
        {"a cage takes a hit before its piece", [](BoardHitTest& t, Board& bd) { t.Cage(bd); }, true, false,
         "cage,cage views back,done", false, 0, 0},
        {"a splash passes the cage, and a normal piece takes none",
         [](BoardHitTest& t, Board& bd) { t.Cage(bd); }, true, true, "done", false, 0, 0},
        {"a splash passes the cage to a panel that takes splashes",
         [](BoardHitTest& t, Board& bd) {
             // The piece has to go as well as the cage being passed: the normal piece takes no
             // splash and would keep the splash from the panel, as the case of the panel under a
             // piece shows.
             t.Cage(bd);
             bd.RemovePiece();
             bd.ResetPanel(&t.Panel(true, true), 0, {}, 0);
         },
         false, true, "panel,done", true, 70, 70},
        {"a piece by a match scores its destroyScore for the run", nullptr, true, false, "done", true, 20, 0},
        {"a piece by a power scores 30 and adds it itself", nullptr, false, false, "done", true, 30, 30},
        {"a piece over a shade takes a shade layer with it", [](BoardHitTest& t, Board& bd) { t.Shade(bd); },
         true, false, "shade,done", true, 520, 0},
        {"a falling piece is passed over, to the shade",
         [](BoardHitTest& t, Board& bd) {
             t.Shade(bd);
             // A piece in the DROP state is not destroyed, so the cell stays filled. The
             // completion is written before the shade's entry here, the reverse of the case where
             // the piece goes with its shade.
             bd.Piece()->State(GamePiece::STATE::DROP);
         },
         true, false, "done,shade", false, 500, 0},
        {"a splash on a piece that takes none leaves the panel under it alone",
         [](BoardHitTest& t, Board& bd) { bd.ResetPanel(&t.Panel(true, true), 0, {}, 0); }, false, true,
         "done", false, 0, 0},
        {"a panel that keeps its piece takes the hit itself",
         [](BoardHitTest& t, Board& bd) { bd.ResetPanel(&t.Panel(true, false, false), 0, {}, 0); }, true,
         false, "panel,done", false, 70, 70},
        {"a group panel",
         [](BoardHitTest& t, Board& bd) {
             TestPanel& p = t.Panel(false);
             p.group = true;
             bd.RemovePiece();
             bd.ResetPanel(&p, 1, {}, 0);
         },
         false, false, "group,done", true, 0, 0},
        {"a group panel whose plain view ends the group's destroy at once",
         [](BoardHitTest& t, Board& bd) {
             TestPanel& p = t.Panel(false);
             p.group = true;
             p.hasNoSkin = false;
             p.viewTemplate = t.backView;
             bd.RemovePiece();
             bd.ResetPanel(&p, 1, {}, 0);
             // Without this check a panel that failed to build its view would make the case a
             // repeat of the one before, and it would pass without testing the view's part in the
             // destroy.
             ASSERT_NE(bd.Panel()->GetPanel(), nullptr);
         },
         false, false, "group,done", true, 0, 0},
        {"a lava-cake plate",
         [](BoardHitTest& t, Board& bd) {
             TestPlate& p = t.Kind<TestPlate>();
             p.journal = &t.journal;
             bd.RemovePiece();
             bd.ResetPanel(&p, 0, {}, 0);
         },
         false, false, "plate,done", true, 0, 0},
        {"a shade alone ends the hit first, then loses a layer",
         [](BoardHitTest& t, Board& bd) {
             t.Shade(bd);
             bd.RemovePiece();
         },
         false, false, "done,shade", true, 500, 0},
        {"a splash never reaches a shade",
         [](BoardHitTest& t, Board& bd) {
             t.Shade(bd);
             bd.RemovePiece();
         },
         false, true, "done", true, 0, 0},
        {"nothing to hit still ends the hit", [](BoardHitTest&, Board& bd) { bd.RemovePiece(); }, false,
         false, "done", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("r . . . . . . . .");
        Board& bd = At(0, 0);
        if (c.setUp) c.setUp(*this, bd);
        // The set-up gets a frame to settle before the journal is cleared, so what is compared
        // below comes from the hit alone.
        Frames(1);
        journal.clear();
        // The score is compared as a difference, so a case does not depend on what the earlier
        // ones have added.
        const int64_t before = GM().Score();
        EXPECT_EQ(HitNow(bd, c.byMatch, c.splash), c.returned);
        Frames(30);
        EXPECT_EQ(Joined(journal), c.took);
        EXPECT_EQ(!bd.IsFilled(), c.emptyAfter);
        EXPECT_EQ(GM().Score() - before, c.added);
        // A hit raises the pending count and its end lowers it. A count left above zero would keep
        // the cell from ever being stable, even where nothing was there to hit.
        EXPECT_EQ(bd.UnstableCount(), 0);
        EXPECT_TRUE(bd.IsStable());
    }
}

TEST_F(BoardHitTest, ASpentCageLeavesItsSlotAndAsksForBothChecks) {
    Load("r . . . . . . . .");
    Board& bd = At(0, 0);
    Cage(bd, 2);
    // Both flags are lowered first, so that a raised flag below can come from the hits alone. The
    // first hit takes the cage from 2 to 1 and must leave them down; the second removes it and
    // must raise both, as the piece can then match and fall again.
    bd.IsNeedMatchCheck(false);
    bd.IsNeedDropCheck(false);
    HitNow(bd, false, false);
    EXPECT_TRUE(bd.HasCage());
    EXPECT_FALSE(bd.IsNeedMatchCheck() || bd.IsNeedDropCheck());
    HitNow(bd, false, false);
    EXPECT_FALSE(bd.HasCage());
    EXPECT_TRUE(bd.IsNeedMatchCheck() && bd.IsNeedDropCheck());
    EXPECT_TRUE(bd.IsFilled());
    EXPECT_EQ(Joined(journal), "cage,done,cage,cage views back,done");
}

TEST_F(BoardHitTest, ADelayedHitAnswersNothingAndLandsAfterItsDelay) {
    Load("r . . . . . . . .");
    Board& bd = At(0, 0);
    // The answer is 0 because nothing has been destroyed yet at the call. The cell already waits
    // in WAIT_DESTROY, with its piece still in place.
    EXPECT_EQ(HitNow(bd, false, false, -1, 0.3f), 0);
    EXPECT_EQ(bd.State(), Board::STATE::WAIT_DESTROY);
    Frames(17);  // 0.28 s
    EXPECT_TRUE(bd.IsFilled());
    EXPECT_EQ(bd.State(), Board::STATE::WAIT_DESTROY);
    // That makes 19 frames, about 0.32 s at 60 frames a second, just past the delay of 0.3 s. The
    // check before it stood at 17 frames, just short of it, so the two fix the moment of the hit
    // from both sides.
    Frames(2);
    EXPECT_FALSE(bd.IsFilled());
    Frames(10);  // the destroy effect
    EXPECT_TRUE(bd.IsStable());
    EXPECT_TRUE(bd.IsNeedDropCheck());
    EXPECT_EQ(Joined(journal), "done");
    // What the delayed destroy scores, it adds itself.
    EXPECT_EQ(GM().Score(), 30);
}

// A level can be replaced while a hit is still in its delay or its effect. Both cases start such
// work, move the level generation on and load a new board, then check that the old callbacks
// change neither the new cell's piece, count, state and flag nor the score and the journal.
TEST_F(BoardHitTest, WorkOfALevelThatWasResetDoesNothingToTheNewOne) {
    struct Case {
        const char* name;
        float delay;
    } cases[] = {{"a hit still in its delay", 0.3f}, {"a destroy still in its effect", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("r . . . . . . . .");
        HitNow(At(0, 0), false, false, -1, c.delay);
        Frames(1);
        const int64_t score = GM().Score();
        // The generation moves on before the new board is loaded, while the first hit is still
        // unfinished. The old work therefore comes due under another generation than the one it
        // started in.
        GameManager::NextLevelGeneration();
        Load("g . . . . . . . .");
        Board& bd = At(0, 0);
        bd.IsNeedDropCheck(false);
        // A hit of the new level is pending while the old work comes due.
        HitNow(bd, false, false, -1, 1.0f);
        // After 30 frames, 0.5 s, the old delay of 0.3 s has passed, but the new hit's delay of 1
        // s has not. The 40 frames further down bring the total to 70, about 1.17 s, and the new
        // hit lands.
        Frames(30);
        EXPECT_EQ(Mark(0, 0), "g");
        // The one count belongs to the new hit. Had the old work lowered it, this would be 0 here,
        // and the end of the new hit would then try to go below zero, which is what the log check
        // after the loop looks for.
        EXPECT_EQ(bd.UnstableCount(), 1);
        EXPECT_EQ(bd.State(), Board::STATE::WAIT_DESTROY);
        EXPECT_FALSE(bd.IsNeedDropCheck());
        EXPECT_EQ(GM().Score(), score);
        EXPECT_TRUE(journal.empty());
        // The old piece's view went back all the same: only the new piece holds one.
        EXPECT_EQ(LSPool::GetUsingItems("NormalBlock").size(), 1u);
        Frames(40);
        EXPECT_EQ(Mark(0, 0), ".");
        EXPECT_EQ(bd.UnstableCount(), 0);
        EXPECT_EQ(Joined(journal), "done");
        journal.clear();
    }
    EXPECT_FALSE(Log().ContainsSubstring("below zero"));
}

// Durability 0 is the last layer and -1 means spent, so a hit at 0 turns the snow basic and a hit
// at 2 leaves 1. Some kinds are exempt: the jam jar, and the burst cake at 0, keep both their
// durability and the score as they were.
TEST_F(BoardHitTest, PanelDestroysLowerTheDurabilityAndScoreOnlyWhereTheKindAllows) {
    using PT = PanelDefinition::PanelType;
    struct Case {
        const char* name;
        PT type;
        int durability;
        int durabilityAfter;
        PT typeAfter;
        int added;
    } cases[] = {
        {"a panel at 0 is spent and turns basic", PT::SNOW, 0, -1, PT::BASIC, 70},
        {"a panel with layers left keeps its kind", PT::SNOW, 2, 1, PT::SNOW, 70},
        {"a jam jar is never worn down and scores nothing", PT::JAMJAR, 0, 0, PT::JAMJAR, 0},
        {"a spent burst cake stays as it is", PT::BURST_CAKE, 0, 0, PT::BURST_CAKE, 0},
        {"a burst cake with layers left", PT::BURST_CAKE, 2, 1, PT::BURST_CAKE, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(". . . . . . . . .");
        Board& bd = At(0, 0);
        TestPanel& p = Panel(true);
        p.panelType = c.type;
        bd.ResetPanel(&p, c.durability, {}, 0);
        const int64_t before = GM().Score();
        // Hit answers 70 in each case, even where nothing is worn down. Only the change of the
        // game's score tells those cases apart.
        EXPECT_EQ(HitNow(bd, false, false), 70);
        Frames(2);
        EXPECT_EQ(bd.Panel()->Durability(), c.durabilityAfter);
        EXPECT_EQ(bd.PND()->panelType, c.typeAfter);
        EXPECT_EQ(GM().Score() - before, c.added);
        EXPECT_TRUE(bd.IsStable());
        EXPECT_TRUE(bd.IsNeedMatchCheck() && bd.IsNeedDropCheck());
    }
}

TEST_F(BoardHitTest, ALockOpensWhenItsViewHasPlayedTheDestroy) {
    Load("L1r . . . . . . . .");
    Board& bd = At(0, 0);
    EXPECT_EQ(HitNow(bd, true, false), 100);
    // Straight after the hit the panel is still LOCKED, although the answer of 100 is already
    // given. The type changes in the frames that follow, so code that runs right after a hit must
    // not expect an open cell.
    EXPECT_EQ(bd.PND()->panelType, PanelDefinition::PanelType::LOCKED);
    Frames(2);
    EXPECT_EQ(Mark(0, 0), "r");  // the piece under the lock stays
    EXPECT_EQ(GM().Score(), 100);
    EXPECT_EQ(Joined(journal), "done");
    EXPECT_TRUE(bd.IsStable());
}

TEST_F(BoardHitTest, TheLastDarkLampPutsOutEveryLampWithoutAScore) {
    struct Case {
        const char* name;
        bool othersLit;
        PanelDefinition::PanelType after;
    } cases[] = {{"all others lit", true, PanelDefinition::PanelType::BASIC},
                 {"another still dark", false, PanelDefinition::PanelType::LAMP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(". . . . . . . . .");
        TestPanel& lamp = Panel(true);
        lamp.panelType = PanelDefinition::PanelType::LAMP;
        for (int x = 0; x < 3; ++x) {
            At(x, 0).ResetPanel(&lamp, 0, {}, 0);
            // Cell 0 starts dark and is the one hit; cell 1 starts lit. Cell 2 is lit only in the
            // first case, so in the second case it is the dark lamp that keeps all three panels as
            // they are.
            At(x, 0).Panel()->LampOn(x > 0 && (c.othersLit || x == 1));
        }
        HitNow(At(0, 0), false, false);
        Frames(12);
        for (int x = 0; x < 3; ++x) EXPECT_EQ(At(x, 0).PND()->panelType, c.after) << x;
        EXPECT_EQ(GM().Score(), 0);
        // The three cells share one kind and one journal, yet "panel" is written once: turning the
        // other lamps basic does not go through the destroy hook that the hit lamp runs.
        EXPECT_EQ(Joined(journal), "panel,done");
        journal.clear();
    }
}

TEST_F(BoardHitTest, ADestroyedBlockerLeavesItsAfterPiece) {
    struct Case {
        const char* name;
        PieceDefinition::PieceType type;
        int after, kind;
        bool splash;
        int matchColor;
        std::string mark;
        const char* view;
    } cases[] = {
        {"no after-piece leaves the cell empty", PieceDefinition::PieceType::CHOCOLATE_CARAMEL, -1, 0, false,
         -1, ".", nullptr},
        {"a power hit without colour leaves colour 0", PieceDefinition::PieceType::CHOCOLATE_CARAMEL, 0, 0,
         false, -1, "r", "NormalBlock"},
        {"a splash leaves the run's colour", PieceDefinition::PieceType::CHOCOLATE_CARAMEL, 0, 0, true, 3,
         "b", "NormalBlock"},
        {"an ice brick leaves its own colour", PieceDefinition::PieceType::ICE_BRICK, 0,
         BlockerAfterPiece::ICE_BRICK, true, 2, "p", "NormalBlock"},
        {"a sugar cookie leaves a quartz piece", PieceDefinition::PieceType::SUGAR_COOKIE, 0, 0, true, 1, "y",
         "QuartzYellow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(". . . . . . . . .");
        Board& bd = At(0, 0);
        TestBlocker& blocker = Kind<TestBlocker>();
        blocker.pieceType = c.type;
        blocker.after = c.after;
        blocker.kind = c.kind;
        // The blocker gets colour 4, which differs from each matchColor in the table. The
        // resulting mark therefore tells which source was used: the ice brick ends as "p", its own
        // 4, although the splash brought colour 2.
        bd.ResetPiece(&blocker, 4);
        bd.IsNeedMatchCheck(false);
        HitNow(bd, false, c.splash, c.matchColor);
        // No frames pass between the hit and this check: the after-piece has to be in the cell
        // when Hit returns. The match check is asked for only when there is such a piece, since an
        // empty cell has nothing to match.
        EXPECT_EQ(Mark(0, 0), c.mark);
        EXPECT_EQ(bd.IsNeedMatchCheck(), c.after != -1);
        if (c.view) {
            ASSERT_NE(bd.Piece()->GO(), nullptr);
            // A quartz piece and a normal one can carry the same colour mark, so the view's name
            // is what proves the kind left behind.
            EXPECT_EQ(bd.Piece()->GO()->name(), c.view);
        }
        EXPECT_TRUE(bd.IsStable());
    }
}

TEST_F(BoardHitTest, ARemovalEmptiesTheSlotAndRunsTheHookOnlyWhenNotForced) {
    struct Case {
        bool force;
        float delay;
        int events;
    } cases[] = {{true, 0, 0}, {false, 0, 1}, {true, 0.2f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "force " << c.force << " delay " << c.delay);
        Load("r . . . . . . . .");
        Board& bd = At(0, 0);
        int events = 0;
        auto token =
            SLFRelay::OnPieceDestroy.Subscribe([&events](GamePiece*, PieceDefinition*) { ++events; });
        bd.RemovePiece(c.force, c.delay, [this] { journal.push_back("done"); });
        EXPECT_EQ(events, c.events);
        // A delayed removal holds one pending count until it ends, which keeps the cell unstable
        // for that time. The 15 frames that follow last 0.25 s and so cover the delay of 0.2 s.
        EXPECT_EQ(bd.UnstableCount(), c.delay > 0 ? 1 : 0);
        Frames(15);
        EXPECT_EQ(bd.Piece(), nullptr);
        EXPECT_TRUE(bd.IsStable());
        EXPECT_TRUE(bd.IsNeedDropCheck());
        EXPECT_EQ(GM().Score(), 0);  // a removal's hook score is dropped
        EXPECT_EQ(Joined(journal), "done");
        journal.clear();
    }
}

TEST_F(BoardHitTest, TheTrailerTakesTheWholeCageAndThePieceOrElseWearsThePanelOut) {
    Load("L3. r . . . . . . .");
    // Three layers would take three ordinary hits. The trailer has to clear them in one call and
    // still destroy the piece below, hence the single "cage all" entry and the answer of 30 for
    // the piece.
    At(1, 0).SetLayer(Board::LAYER::CAGE, std::make_shared<TestCage>(journal, 3));
    EXPECT_EQ(At(0, 0).DestroyByTrailer(-1), 100);
    EXPECT_EQ(At(1, 0).DestroyByTrailer(-1), 30);
    Frames(10);
    EXPECT_EQ(At(0, 0).PND()->panelType, PanelDefinition::PanelType::BASIC);
    EXPECT_FALSE(At(1, 0).HasCage());
    EXPECT_FALSE(At(1, 0).IsFilled());
    EXPECT_EQ(Joined(journal), "cage all,cage views back");
    // The trailer's pass is outside the pending count.
    EXPECT_TRUE(At(0, 0).IsStable() && At(1, 0).IsStable());
}

TEST_F(BoardHitTest, CageAndPieceGoTogether) {
    Load("r . . . . . . . .");
    Cage(At(0, 0), 2);
    // An ordinary hit stops at the cage. This call takes one layer of the cage and the piece in
    // the same go, so a cage of 2 is left standing over an empty cell.
    EXPECT_EQ(At(0, 0).DestroyCageTogether(0), 30);
    Frames(10);
    EXPECT_TRUE(At(0, 0).HasCage());
    EXPECT_FALSE(At(0, 0).IsFilled());
    EXPECT_EQ(Joined(journal), "cage");
}

TEST_F(BoardHitTest, NormalPiecesFeedTheirColourGoalWith50WhileItIsUnmet) {
    Load("r r b r . . . . .");
    // The goal asks for two pieces of colour 0. It is set after the board is loaded, and
    // UpdateMission has to follow so that the overlay builds its goals from it.
    level->missionDatas =
        std::vector<Data::MissionData>{{static_cast<int>(PlayOverlayHandler::MISSION::COLLECT_JEWEL), 0, 2}};
    Overlay().UpdateMission(*level);
    struct Case {
        int x;
        bool byMatch;
        int returned, added, remain;
    } cases[] = {
        {0, false, 30, 80, 1},  // its own 30 and the goal's 50
        {2, false, 30, 30, 1},  // blue feeds no goal
        {1, true, 20, 50, 0},   // a match adds the run's score itself; the goal's 50 comes now
        {3, false, 30, 30, 0},  // the goal is met: no more 50
    };
    // The cases run in table order on one board without a reload, because each remainder builds on
    // the last: 2 falls to 1, stays at 1 for blue, falls to 0, then stays at 0. Reordering them
    // changes the expected scores.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const int64_t before = GM().Score();
        EXPECT_EQ(At(c.x, 0).Hit(c.byMatch, true, 0, false, nullptr, false, -1, nullptr), c.returned);
        Frames(10);
        EXPECT_EQ(GM().Score() - before, c.added);
        EXPECT_EQ(Overlay().Goals().at(0).remain, c.remain);
    }
    EXPECT_EQ(Overlay().Goals().at(0).key, "COLLECT_JEWEL_0");
}

// Giving a view back must end the tweens tied to it, or the cell would wait for a callback that
// comes late or not at all. The four cases tie the tween to the view in different ways, and each
// must be found.
TEST_F(BoardHitTest, AViewGivenBackEndsItsTweensSoTheCellWaitingOnThemSettles) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&, std::function<void()>)> start;
    } cases[] = {
        {"the view's own move",
         [](engine::GameObject& go, std::function<void()> done) {
             go.GetComponent<Block>()->Move({0, -500, 0}, 2, std::move(done));
         }},
        {"a tween on the view's transform",
         [](engine::GameObject& go, std::function<void()> done) {
             engine::tween::Move(go.transform(), {0, -500, 0}, 2)->OnKill(std::move(done));
         }},
        {"a tween known by the view's instance id",
         [](engine::GameObject& go, std::function<void()> done) {
             engine::tween::Interval(2)->SetId(go.GetInstanceID())->OnKill(std::move(done));
         }},
        {"a tween on a child of the view",
         [](engine::GameObject& go, std::function<void()> done) {
             engine::tween::Scale(*go.transform().GetChild(0), 2.f, 2)->OnKill(std::move(done));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("r . . . . . . . .");
        Board& bd = At(0, 0);
        engine::GameObject* go = bd.Piece()->GO();
        ASSERT_NE(go, nullptr);
        // A fall into the cell holds one pending count until its tween ends.
        bd.UnstableCount(1);
        int ended = 0;
        c.start(*go, [&bd, &ended] {
            ++ended;
            bd.UnstableCount(bd.UnstableCount() - 1);
        });
        // Three frames are a small part of the 2 s tween, so it is still running and the cell is
        // still unstable. What settles the cell afterwards is then the return of the view and not
        // the tween's natural end.
        Frames(3);
        ASSERT_FALSE(bd.IsStable());
        GamePiece::RemovePiece(go);
        bd.Piece()->GO(nullptr);  // given back here, not by the next level set-up
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(bd.IsStable());
        // 130 frames are about 2.17 s, longer than the tween. One that had survived the return of
        // its view would reach its end in this time and call back a second time, lowering a count
        // that is already 0.
        Frames(130);
        EXPECT_EQ(ended, 1);
    }
}

}  // namespace
