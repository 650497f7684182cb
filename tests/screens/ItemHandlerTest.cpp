#include "screens/ItemHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/GamePump.h"
#include "board/LinePiece.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leveldata/DataContainer.h"
#include "leveldata/LevelWriter.h"
#include "metagame/ItemButton.h"
#include "metagame/ItemManager.h"
#include "metagame/Wallet.h"
#include "obstacles/JamJarPanel.h"
#include "obstacles/MagicScroll.h"
#include "obstacles/MagicScrollPanel.h"
#include "screens/PlayPageFixture.h"
#include "screens/TutorialHandler.h"
#include "screens/play/PlayOverlayView.h"
#include "support/LevelData.h"
#include "support/TestEngine.h"

namespace {

using Larkspire::Wallet;
using PT = PanelDefinition::PanelType;
using PieceType = PieceDefinition::PieceType;

class ItemHandlerTest : public support::LevelDataTest {
  protected:
    void SetUp() override {
        LevelDataTest::SetUp();
        WriteAsset("Data.Root.bin", LevelWriter::Write(*support::MakeRoot({2})));
        Root::SetPostfix("");
        Root::Reload();
        Root::Data()->Initialize();
    }
};

TEST_F(ItemHandlerTest, UnlockLevelsAndSavedFlagsByBooster) {
    const std::pair<GAME_ITEM, int> levels[] = {{GAME_ITEM::HAMMER, 8},         {GAME_ITEM::SWIPE, 11},
                                                {GAME_ITEM::VERTICAL, 14},      {GAME_ITEM::HORIZONTAL, 18},
                                                {GAME_ITEM::BOMB, 20},          {GAME_ITEM::NONE, -1},
                                                {static_cast<GAME_ITEM>(9), -1}};
    for (auto [item, level] : levels) EXPECT_EQ(ItemHandler::GetItemUnlockLevel(item), level);
    Root::Data()->gameData->record().itemUnlocked = {false, true, false, false, false};
    EXPECT_FALSE(ItemHandler::IsUnlocked(GAME_ITEM::HAMMER));
    EXPECT_TRUE(ItemHandler::IsUnlocked(1));
    EXPECT_FALSE(ItemHandler::IsUnlocked(GAME_ITEM::NONE));
}

TEST_F(ItemHandlerTest, InUseOnlyWhileABoosterIsArmedAndUnspent) {
    floe_test::TestEngine env;
    auto* bar = engine::GameObject::Create("ItemHandler")->AddComponent<ItemHandler>();
    EXPECT_FALSE(ItemHandler::IsUsing()) << "idle";
    bar->SetSelectedItem(GAME_ITEM::HAMMER);
    EXPECT_TRUE(ItemHandler::IsUsing());
    ItemHandler::possible2useItem = false;
    EXPECT_FALSE(ItemHandler::IsUsing()) << "spent, playing out";
    ItemHandler::possible2useItem = true;
}

TEST(ItemHandlerSprites, BoosterAndPreLevelPictureNames) {
    using BI = ItemHandler::BOOSTER_ITEM;
    EXPECT_EQ(ItemHandler::GetSpriteName(GAME_ITEM::HAMMER, false), "obj_hammer");
    EXPECT_EQ(ItemHandler::GetSpriteName(GAME_ITEM::SWIPE, true), "img_magicglove");
    EXPECT_EQ(ItemHandler::GetSpriteName(GAME_ITEM::VERTICAL, true), "img_rocket");
    EXPECT_EQ(ItemHandler::GetSpriteName(GAME_ITEM::HORIZONTAL, false), "obj_skateboard");
    EXPECT_EQ(ItemHandler::GetSpriteName(GAME_ITEM::BOMB, true), "") << "no base name past the four";
    EXPECT_EQ(ItemHandler::GetSpriteName(BI::BOOSTER_RAINBOW, true), "img_rainbow");
    EXPECT_EQ(ItemHandler::GetSpriteName(BI::BOOSTER_LINE, true), "img_line_red");
    EXPECT_EQ(ItemHandler::GetSpriteName(BI::BOOSTER_BOMB, true), "img_bomb_orange");
    EXPECT_EQ(ItemHandler::GetSpriteName(BI::BOOSTER_RAINBOW, false), "img_rainbow_ready");
    EXPECT_EQ(ItemHandler::GetSpriteName(BI::BOOSTER_BOMB, false), "img_bomb_ready");
    EXPECT_EQ(ItemHandler::GetSpriteName(BI::NONE, true), "");
}

// A booster bar over a pictured board, on the play page with its popups: four item buttons, the
// boosters' animations from the game's templates, the saved unlock flags and the wallet's counts.
class ItemBarTest : public play_test::PlayPageTest {
  protected:
    static constexpr GAME_ITEM kItems[] = {GAME_ITEM::HAMMER, GAME_ITEM::SWIPE, GAME_ITEM::VERTICAL,
                                           GAME_ITEM::HORIZONTAL};

    ItemBarTest() {
        std::filesystem::copy(std::filesystem::path(FLOE_ASSETS_DIR) / "animations", assets.Path() / "animations",
                              std::filesystem::copy_options::recursive);
        WriteLevels({2});
        Root::Data()->gameData->record().itemUnlocked = {true, true, true, true, false};
        BuildScreens();
        bar = items;
        const char* ids[] = {"hammer", "swipe", "vertical", "horizontal"};
        for (size_t i = 0; i < 4; ++i) {
            auto object = engine::GameObject::Create(ids[i], &bar->transform());
            auto* button = object->AddComponent<ItemButton>();
            button->type = kItems[i];
            button->ShopItemName = ids[i];
            auto balloon = engine::GameObject::Create("Balloon", object.get());
            button->textBalloon = engine::Ref<engine::GameObject>(balloon.get());
            button->itemCount =
                engine::Ref<engine::Text>(engine::GameObject::Create("Count", object.get())->AddComponent<engine::Text>());
            bar->itemButtons.emplace_back(button);
        }
        bar->maskRoot = engine::Ref<engine::GameObject>(engine::GameObject::Create("MaskRoot").get());
        bar->itemExplainForm = engine::Ref<engine::GameObject>(engine::GameObject::Create("Explain").get());
        bar->itemTitle =
            engine::Ref<engine::Text>(engine::GameObject::Create("Title")->AddComponent<engine::Text>());
        PlayOverlayView::CreateItemEffects(*bar);
        tutorial = gm->tutorialHandler.get_if();
        ItemHandler::OnAchieveQuest = [this](GAME_ITEM item) { quests.push_back(item); };
    }
    ~ItemBarTest() override { ItemHandler::OnAchieveQuest = nullptr; }

    // The board in PLAY and settled, on a level that neither ends nor runs out of moves.
    void Settle(std::string_view picture) {
        Load(picture);
        KeepPlaying();
        Play();
        ASSERT_TRUE(RunUntilIdle());
    }
    ItemButton& ButtonOf(GAME_ITEM item) { return *bar->itemButtons[static_cast<size_t>(item)].get_if(); }
    int Count(const char* id) { return Wallet::GetItemCount(id); }
    // Frames until the armed or spent booster is put away; false when it takes longer.
    bool RunUntilPutAway(int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (bar->SelectedItem() == GAME_ITEM::NONE) return true;
            Frames(1);
        }
        return false;
    }

    static constexpr const char* kPlain = R"(
        r y g b p o r y g
        y g b p o r y g b
        g b p o r y g b p
        b p o r y g b p o
        p o r y g b p o r
        o r y g b p o r y
        r y g b p o r y g
        y g b p o r y g b
        g b p o r y g b p
    )";

    ItemHandler* bar = nullptr;
    TutorialHandler* tutorial = nullptr;
    std::vector<GAME_ITEM> quests;
};

// The button click by the board's state, the lock, the stock and what is already armed.
TEST_F(ItemBarTest, AClickArmsOnlyAStockedUnlockedBoosterOnASettledBoardInPlay) {
    Settle(kPlain);
    EXPECT_TRUE(bar->OnClickItem(GAME_ITEM::HAMMER));
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::HAMMER);
    EXPECT_TRUE(ItemHandler::IsUsing());
    EXPECT_TRUE(ButtonOf(GAME_ITEM::HAMMER).IsSelected());
    EXPECT_EQ(ButtonOf(GAME_ITEM::HAMMER).transform().parent(), &bar->maskRoot.get_if()->transform())
        << "above the dimming masks";
    EXPECT_TRUE(bar->itemExplainForm.get_if()->activeSelf());
    EXPECT_EQ(bar->itemTitle.get_if()->text, "Hammer");
    EXPECT_EQ(gm->pump, gm->waitStablePump.get()) << "the tap waits for a settled board";

    // Another stocked, unlocked booster while one is armed puts both away.
    EXPECT_FALSE(bar->OnClickItem(GAME_ITEM::SWIPE));
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::NONE);
    EXPECT_FALSE(ButtonOf(GAME_ITEM::HAMMER).IsSelected());
    EXPECT_EQ(ButtonOf(GAME_ITEM::HAMMER).transform().parent(), &bar->transform());
    EXPECT_FALSE(bar->itemExplainForm.get_if()->activeSelf());
    EXPECT_FALSE(ItemHandler::IsUsing());
    EXPECT_EQ(Count("hammer"), 3) << "arming spends nothing";

    // Locked: the balloon for a second, nothing armed.
    Root::Data()->gameData->record().itemUnlocked[2] = false;
    EXPECT_FALSE(bar->OnClickItem(GAME_ITEM::VERTICAL));
    EXPECT_TRUE(ButtonOf(GAME_ITEM::VERTICAL).IsBalloonShown());
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::NONE);
    Frames(62);
    EXPECT_FALSE(ButtonOf(GAME_ITEM::VERTICAL).IsBalloonShown());

    // Not in PLAY, or cells moving: put away.
    for (bool playing : {false, true}) {
        bar->SetSelectedItem(GAME_ITEM::HAMMER);
        if (playing)
            At(0, 0).State(Board::STATE::DROP);
        else
            gm->State(SLF_GAMESTATE::PAUSE);
        EXPECT_FALSE(bar->OnClickItem(GAME_ITEM::HORIZONTAL)) << playing;
        EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::NONE) << playing;
        At(0, 0).State(Board::STATE::STABLE);
        gm->State(SLF_GAMESTATE::PLAY);
    }
    ASSERT_TRUE(RunUntilIdle());

    // While a lesson step runs the bar does not answer.
    tutorial->ShowStep({});
    EXPECT_FALSE(bar->OnClickItem(GAME_ITEM::HAMMER));
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::NONE);
    tutorial->NextTutorial();
}

// With none left the purchase popup opens for that booster; the button shows the new count when it
// closes, and the selection stays as it was.
TEST_F(ItemBarTest, AnEmptyBoosterOpensThePurchasePopupAndRefreshesOnClose) {
    Settle(kPlain);
    ASSERT_TRUE(Wallet::Use("swipe", 3));
    bar->UpdateItems();
    EXPECT_EQ(ButtonOf(GAME_ITEM::SWIPE).itemCount.get_if()->text, "0");
    EXPECT_TRUE(bar->OnClickItem(GAME_ITEM::HAMMER));
    EXPECT_FALSE(bar->OnClickItem(GAME_ITEM::SWIPE));
    Frames(2);
    ASSERT_EQ(Top(), "AddBoosterPopup");
    const auto& opened = play_test::ResultPopup::opened["AddBoosterPopup"];
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (engine::Value(engine::Value::Array{1, static_cast<int>(GAME_ITEM::SWIPE)})));
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::HAMMER) << "the armed hammer stays";
    Wallet::Gain("swipe", 3);
    ButtonOf(GAME_ITEM::SWIPE).itemCount.get_if()->text = "stale";
    PopupManager::Close();
    Frames(2);
    EXPECT_EQ(ButtonOf(GAME_ITEM::SWIPE).itemCount.get_if()->text, "3");
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::HAMMER);
}

// A tap that cannot take the booster leaves it armed and spends nothing.
TEST_F(ItemBarTest, TapsTheBoosterCannotTakeLeaveItArmedAndUnspent) {
    struct Case {
        const char* name;
        GAME_ITEM armed;
        Point pt;
        std::function<void()> prepare;
    } cases[] = {
        {"none armed", GAME_ITEM::NONE, {4, 4}, nullptr},
        {"an empty cell", GAME_ITEM::HAMMER, {4, 4},
         [this] { At(4, 4).ResetPanel(GM().GetPanelDefinition(PT::EMPTY), 0, {}, 0); }},
        {"a cookie cutter", GAME_ITEM::VERTICAL, {4, 4},
         [this] { At(4, 4).ResetPanel(GM().GetPanelDefinition(PT::COOKIE_CUTTER), 0, {}, 0); }},
        {"an ice pop", GAME_ITEM::HAMMER, {4, 4},
         [this] { At(4, 4).ResetPiece(GM().GetPieceDefinition(PieceType::ICE_POP), 0); }},
        {"a moving cell", GAME_ITEM::HORIZONTAL, {4, 4},
         [this] { At(2, 7).State(Board::STATE::DROP); }},
        {"the swipe armed", GAME_ITEM::SWIPE, {4, 4}, nullptr},
        {"off the board", GAME_ITEM::HAMMER, {9, 4}, nullptr},
        {"below the board", GAME_ITEM::HAMMER, {3, -1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settle(kPlain);
        if (c.prepare) c.prepare();
        if (c.armed != GAME_ITEM::NONE) bar->SetSelectedItem(c.armed);
        bar->OnClickPanel(c.pt);
        Frames(90);
        EXPECT_EQ(bar->SelectedItem(), c.armed);
        EXPECT_EQ(ItemHandler::IsUsing(), c.armed != GAME_ITEM::NONE);
        for (GAME_ITEM item : kItems) EXPECT_EQ(bar->UsedCount(item), 0);
        for (const char* id : {"hammer", "swipe", "vertical", "horizontal"}) EXPECT_EQ(Count(id), 3) << id;
        EXPECT_TRUE(quests.empty());
        At(2, 7).State(Board::STATE::STABLE);
        bar->SetSelectedItem(GAME_ITEM::NONE);
    }
    EXPECT_TRUE(Log().ContainsSubstring("PlayOverlayHandler.OnClickPanel_:_pt_is")) << "off the board is reported";
}

// The hammer: spent at the tap, the marker shown and faded, its animation's hit on the cell and
// its end putting it away; the wallet is saved at once.
TEST_F(ItemBarTest, TheHammerBreaksTheTappedPieceWhenItsAnimationHits) {
    Settle(kPlain);
    const std::string saved = engine::Preferences::GetString(Wallet::kPreferenceKey);
    bar->SetSelectedItem(GAME_ITEM::HAMMER);
    const GamePiece* piece = At(4, 4).Piece();
    bar->OnClickPanel({4, 4});
    EXPECT_FALSE(ItemHandler::IsUsing()) << "spent at once";
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::HAMMER);
    EXPECT_EQ(Count("hammer"), 2);
    EXPECT_NE(engine::Preferences::GetString(Wallet::kPreferenceKey), saved) << "saved with the spend";
    EXPECT_EQ(quests, (std::vector<GAME_ITEM>{GAME_ITEM::HAMMER}));
    engine::GameObject* marker = bar->pointImage.get_if();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeSelf());
    auto alpha = [marker] { return marker->GetComponent<engine::SpriteRenderer>()->color().a; };
    // Frame by frame from the tap: the hit lands at 0.1 s + 0.3 s; the marker holds for 0.7 s
    // and fades over 0.3 s.
    int hitAt = -1;
    float alphaAt[64] = {};
    for (int f = 1; f < 64; ++f) {
        Frames(1);
        if (hitAt < 0 && (At(4, 4).Piece() != piece || !At(4, 4).IsStable())) hitAt = f;
        alphaAt[f] = alpha();
    }
    EXPECT_GE(hitAt, 23);
    EXPECT_LE(hitAt, 30);
    EXPECT_FLOAT_EQ(alphaAt[40], 1.f);
    EXPECT_GT(alphaAt[51], 0.f);
    EXPECT_LT(alphaAt[51], 1.f);
    EXPECT_FLOAT_EQ(alphaAt[63], 0.f);
    ASSERT_TRUE(RunUntilPutAway());
    EXPECT_FALSE(bar->itemAnimator[0].get_if()->gameObject().activeSelf()) << "hidden at its end";
    EXPECT_TRUE(RunUntilIdle());
    EXPECT_EQ(bar->UsedCount(GAME_ITEM::HAMMER), 1);
}

// The hammer on cells with their own answer: a scroll is marked and set to roll, a jam jar takes
// one piece less and is checked, a line piece goes off without its jellyfish step.
TEST_F(ItemBarTest, TheHammerOnAScrollAJarAndALinePiece) {
    Settle(kPlain);
    At(4, 4).ResetPanel(GM().GetPanelDefinition(PT::MAGIC_SCROLL), 0, {}, 0);
    bar->SetSelectedItem(GAME_ITEM::HAMMER);
    bar->OnClickPanel({4, 4});
    ASSERT_TRUE(RunUntilPutAway());
    auto* scroll = dynamic_cast<MagicScroll*>(At(4, 4).Panel()->GetPanel());
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->IsHit());
    EXPECT_TRUE(gm->isOperateMagicScroll);
    EXPECT_EQ(At(4, 4).PND()->panelType, PT::MAGIC_SCROLL);

    Settle(kPlain);
    At(4, 4).RemovePiece();
    At(4, 4).ResetPanel(GM().GetPanelDefinition(PT::JAMJAR), 0, {}, 0);
    JamJar* jar = JamJarPump::JarOf(&At(4, 4));
    ASSERT_NE(jar, nullptr);
    const int durability = jar->Durability();
    bar->SetSelectedItem(GAME_ITEM::HAMMER);
    bar->OnClickPanel({4, 4});
    bool checked = false;
    for (int f = 0; f < 60 && !checked; ++f) {
        Frames(1);
        checked = At(4, 4).IsNeedMatchCheck() || jar->Durability() < durability;
    }
    EXPECT_EQ(jar->Durability(), durability - 1);
    ASSERT_TRUE(RunUntilPutAway());

    // A horizontal piece at (0, 0) with a jellyfish beside it: set off by the hammer, the line
    // hits the jellyfish instead of passing over it.
    Settle(kPlain);
    At(0, 0).ResetPiece(GM().GetPieceDefinition(PieceType::HORIZONTAL), 0);
    At(1, 0).ResetPiece(GM().GetPieceDefinition(PieceType::JOLLYFISH), 0);
    const GamePiece* jellyfish = At(1, 0).Piece();
    std::vector<bool> hammerUsing;
    LinePiece::OnAchieveQuest = [&hammerUsing] { hammerUsing.push_back(ItemHandler::IsHammerUsing); };
    bar->SetSelectedItem(GAME_ITEM::HAMMER);
    bar->OnClickPanel({0, 0});
    bool jellyfishHit = false;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        const Board& cell = At(1, 0);
        jellyfishHit = jellyfishHit || !cell.IsStable() || cell.Piece() != jellyfish ||
                       !cell.IsFilled() || cell.PD()->pieceType != PieceType::JOLLYFISH;
    }
    LinePiece::OnAchieveQuest = nullptr;
    EXPECT_EQ(hammerUsing, (std::vector<bool>{true})) << "the line piece went off inside the hammer's hit";
    EXPECT_FALSE(ItemHandler::IsHammerUsing);
    EXPECT_TRUE(jellyfishHit) << "the jellyfish is hit, not passed over";
    ASSERT_TRUE(RunUntilPutAway());
}

// A line tapped anywhere starts at its row 0 or column 0 and hits every cell of it in order,
// 0.05 s apart; its routine ends 1 s after the animation starts.
TEST_F(ItemBarTest, LinesRunFromTheEdgeOfTheTappedColumnOrRow) {
    for (GAME_ITEM item : {GAME_ITEM::VERTICAL, GAME_ITEM::HORIZONTAL}) {
        const bool vertical = item == GAME_ITEM::VERTICAL;
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        Settle(kPlain);
        std::vector<const GamePiece*> pieces;
        for (int k = 0; k < 9; ++k) pieces.push_back(vertical ? At(4, k).Piece() : At(k, 6).Piece());
        bar->SetSelectedItem(item);
        bar->OnClickPanel({4, 6});
        EXPECT_EQ(bar->ItemTarget(), vertical ? Point(4, 0) : Point(0, 6));
        std::vector<int> hitFrame(9, -1);
        for (int f = 1; f <= 90; ++f) {
            Frames(1);
            for (int k = 0; k < 9; ++k) {
                const Board& bd = vertical ? At(4, k) : At(k, 6);
                if (hitFrame[static_cast<size_t>(k)] < 0 && (!bd.IsFilled() || (bd.IsStable() && bd.Piece() != pieces[static_cast<size_t>(k)])))
                    hitFrame[static_cast<size_t>(k)] = f;
            }
        }
        for (int k = 0; k < 9; ++k) ASSERT_GE(hitFrame[static_cast<size_t>(k)], 0) << "cell " << k << " was hit";
        for (int k = 1; k < 9; ++k) {
            const int gap = hitFrame[static_cast<size_t>(k)] - hitFrame[static_cast<size_t>(k - 1)];
            EXPECT_GE(gap, 2) << k;
            EXPECT_LE(gap, 4) << k << ": 0.05 s is three frames";
        }
        EXPECT_EQ(Count(vertical ? "vertical" : "horizontal"), 2);
        ASSERT_TRUE(RunUntilPutAway());
        ASSERT_TRUE(RunUntilIdle());
    }
}

// The swipe: a tap does nothing, a drag spends it, the pieces trade places when the glove's flight
// starts 0.7 s later and it is put away when the flight ends 0.5 s after that.
TEST_F(ItemBarTest, TheSwipeSwapsWhenTheGloveFliesAndOnlyOnADrag) {
    Settle(kPlain);
    bar->SetSelectedItem(GAME_ITEM::SWIPE);
    bar->OnClickPanel({4, 4});
    Frames(30);
    EXPECT_EQ(Count("swipe"), 3);
    EXPECT_TRUE(ItemHandler::IsUsing());
    int swappedAt = -1;
    int frame = 0;
    bar->OnUseSwipeItem(&At(4, 4), &At(5, 4), [&] { swappedAt = frame; });
    EXPECT_EQ(Count("swipe"), 2);
    EXPECT_FALSE(ItemHandler::IsUsing());
    engine::GameObject& glove = bar->itemAnimator[1].get_if()->gameObject();
    EXPECT_TRUE(glove.activeSelf());
    int putAwayAt = -1;
    for (frame = 1; frame <= 120 && putAwayAt < 0; ++frame) {
        Frames(1);
        if (bar->SelectedItem() == GAME_ITEM::NONE) putAwayAt = frame;
    }
    EXPECT_NEAR(swappedAt, 42, 1) << "0.7 s after the use";
    EXPECT_NEAR(putAwayAt, 72, 2) << "the flight's 0.5 s later";
    // A booster armed as soon as the flight ends outlives the glove's own end event.
    bar->SetSelectedItem(GAME_ITEM::HAMMER);
    Frames(30);
    EXPECT_FALSE(glove.activeSelf()) << "gone after its disappear clip";
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::HAMMER);
    bar->SetSelectedItem(GAME_ITEM::NONE);
    // Once put away a second drag does nothing.
    bool again = false;
    bar->OnUseSwipeItem(&At(4, 4), &At(5, 4), [&] { again = true; });
    Frames(90);
    EXPECT_FALSE(again);
    EXPECT_EQ(Count("swipe"), 2);
}

// Spending: one unit from the wallet, saved, the quest told each time; in a lesson the taught
// booster is free and its two granted units stay until the bar is opened again.
TEST_F(ItemBarTest, ASpendCostsOneSavedUnitButTheLessonsBoosterIsFree) {
    Settle(kPlain);
    for (int round = 1; round <= 2; ++round) {
        bar->SetSelectedItem(GAME_ITEM::VERTICAL);
        bar->OnClickPanel({round, 3});
        ASSERT_TRUE(RunUntilPutAway());
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Count("vertical"), 3 - round);
        MakeStoreContext();  // a new wallet from the stored counts
        EXPECT_EQ(Count("vertical"), 3 - round) << "the stored wallet has the spend";
    }
    EXPECT_EQ(quests, (std::vector<GAME_ITEM>{GAME_ITEM::VERTICAL, GAME_ITEM::VERTICAL}));

    bar->ShowTutorial(static_cast<int>(GAME_ITEM::HAMMER));
    EXPECT_EQ(Count("hammer"), 5) << "two granted";
    EXPECT_TRUE(ButtonOf(GAME_ITEM::HAMMER).IsTutorial());
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::HAMMER) << "the hammer's lesson arms it at once";
    for (int round = 0; round < 3; ++round) {
        if (round) bar->SetSelectedItem(GAME_ITEM::HAMMER);
        bar->OnClickPanel({4, 4});
        ASSERT_TRUE(RunUntilPutAway());
        ASSERT_TRUE(RunUntilIdle());
    }
    EXPECT_EQ(Count("hammer"), 5) << "free while the button is in tutorial mode";
    EXPECT_EQ(quests.size(), 5u);
    bar->ShowTutorial(static_cast<int>(GAME_ITEM::SWIPE));
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::NONE) << "the other lessons wait for the player";
    bar->SetSelectedItem(GAME_ITEM::VERTICAL);
    bar->InitItems();
    EXPECT_FALSE(ButtonOf(GAME_ITEM::HAMMER).IsTutorial());
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::NONE) << "the bar opens with none armed";
    EXPECT_FALSE(ItemHandler::IsUsing());
    bar->SetSelectedItem(GAME_ITEM::HAMMER);
    bar->OnClickPanel({4, 4});
    EXPECT_EQ(Count("hammer"), 4) << "charged again after the bar reopens";
    ASSERT_TRUE(RunUntilPutAway());
}

// The hammer's lesson (level Index 8): two units granted, the hammer armed at once and free, the
// buttons dead while the step runs, and only cell 31 taken.
TEST_F(ItemBarTest, TheHammerLessonArmsAFreeHammerForItsCellOnly) {
    Settle(kPlain);
    tutorial->SetTutorialLevel(8);
    tutorial->NextTutorial();
    ASSERT_TRUE(tutorial->IsTutorial());
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::HAMMER);
    EXPECT_TRUE(ButtonOf(GAME_ITEM::HAMMER).IsTutorial());
    EXPECT_EQ(Count("hammer"), 5);
    EXPECT_FALSE(bar->OnClickItem(GAME_ITEM::HAMMER)) << "a click during the step is ignored";
    EXPECT_EQ(bar->SelectedItem(), GAME_ITEM::HAMMER);
    bar->OnClickPanel({4, 4});
    Frames(60);
    EXPECT_TRUE(ItemHandler::IsUsing()) << "cell 40 is not the lesson's";
    EXPECT_EQ(bar->UsedCount(GAME_ITEM::HAMMER), 0);
    bar->OnClickPanel({4, 3});
    EXPECT_EQ(bar->UsedCount(GAME_ITEM::HAMMER), 1);
    ASSERT_TRUE(RunUntilPutAway());
    EXPECT_EQ(Count("hammer"), 5) << "the lesson's hammer is free";
    EXPECT_EQ(quests, (std::vector<GAME_ITEM>{GAME_ITEM::HAMMER}));
}

}  // namespace
