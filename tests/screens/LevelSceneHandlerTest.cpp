/*
 * Drives the map page through entry, scrolling, tab changes and exit, and checks what becomes of
 * popups and the player's marker. A typical test sets the progress with MapData::Cleared, enters
 * with a verb, runs frames so that popups and the marker's hop can advance, then reads the page's
 * fields, the trace, the journal or the log. Levels count from zero, so 35 cleared levels make
 * level 35 the next one. The chunk border that the hop tests rely on lies there too: level 34 is
 * on chunk 2 and level 35 on chunk 3.
 */
#include "screens/LevelSceneHandler.h"

#include <gtest/gtest.h>

#include "engine/input/InputScript.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "metagame/PiggyBankItem.h"
#include "metagame/QuestItem.h"
#include "metagame/ShopBundleItem.h"
#include "metagame/ShopItem.h"
#include "metagame/StarChestHandler.h"
#include "screens/Function.h"
#include "screens/map/LevelBgHandler.h"
#include "screens/map/MapFixture.h"
#include "screens/popups/ClaimPopupHandler.h"

namespace {

using map_test::MapData;

class LevelSceneHandlerTest : public map_test::MapTest {
  protected:
    float ContentY() { return Content().anchoredPosition.y; }
    float RootX() { return page->rtRoot->anchoredPosition.x; }
    int Bg() { return page->levelBgHandler->currentBgIndex; }
    // Null once the marker hangs on no chunk, otherwise the chunk it stands on, so comparing it
    // with LiveChunk shows where a hop has got to.
    engine::GameObject* MarkerParent() { return page->rtCharacter->gameObject().parent(); }
    // The map left for the play page and entered again.
    void Reenter(const engine::Value& verb = engine::Value(), int frames = 3) {
        // The page change gets two frames before Enter, so that what leaving does, such as
        // dropping callbacks, comes before what entering does.
        PageManager::Change("PlayScene");
        Frames(2);
        Enter(verb, frames);
    }
};

TEST_F(LevelSceneHandlerTest, EnteringLaysOutTheTabsAndEveryEntryAddsItsCallbacksOnce) {
    Enter();
    EXPECT_EQ(Page(), "LevelScene");
    EXPECT_TRUE(Traced(" overlay LevelOverlay shown"));
    EXPECT_EQ(page->currentSceneType, LevelSceneHandler::SCENE_TYPE::LEVEL);
    // Store, map and quests lie side by side on one strip, 768 units apart, with the map at 0.
    // Moving the root by the opposite amount brings a tab into view.
    EXPECT_FLOAT_EQ(page->rtStore->anchoredPosition.x, -768);
    EXPECT_FLOAT_EQ(page->rtEvent->anchoredPosition.x, 768);
    EXPECT_FLOAT_EQ(RootX(), 0);
    EXPECT_EQ(Scroll().totalCount, 7);
    EXPECT_EQ(ClaimPopupHandler::levelCoinInfo.get_if(), overlay->coinInfo.get_if());
    ShopItem* shop = page->shopItems.front().get_if();
    EXPECT_EQ(shop->OnPurchased.ListenerCount(), 1u);

    Reenter();
    EXPECT_TRUE(page->ScrollCallbacksInstalled());
    EXPECT_EQ(shop->OnPurchased.ListenerCount(), 1u) << "never piled up";

    PageManager::Change("PlayScene");
    Frames(2);
    EXPECT_FALSE(page->ScrollCallbacksInstalled());
    EXPECT_FALSE(Scroll().OnRelease);
    EXPECT_FALSE(Scroll().onBeginDrag);
    EXPECT_TRUE(Content().gameObject().children().empty()) << "the cells are cleared";
    EXPECT_EQ(shop->OnPurchased.ListenerCount(), 0u);
    EXPECT_FALSE(overlay->onClickStore);
    EXPECT_TRUE(Traced(" overlay LevelOverlay closed"));
}

TEST_F(LevelSceneHandlerTest, TheVerbDecidesWhatEnteringDoes) {
    MapData::Cleared(35);  // the daily wheel is due from 20 cleared levels
    struct Case {
        engine::Value verb;
        const char* popup;  // opened on entering; "" for none
    };
    // No verb, a number and an unknown string are treated alike and leave room for the daily
    // wheel, while the two quest verbs win over it. "quest" has to stay last, since the checks
    // after the loop read the tab it leaves the page on.
    for (const Case& c : {Case{engine::Value(), "DailyWheelPopup"}, Case{engine::Value(42), "DailyWheelPopup"},
                          Case{engine::Value("other"), "DailyWheelPopup"}, Case{engine::Value("quest_claim"), "ClaimPopup"},
                          Case{engine::Value("quest"), ""}}) {
        Reenter(c.verb);
        EXPECT_EQ(Top(), c.popup) << engine::ValueJsonText(c.verb);
        ASSERT_NE(page->LiveChunk(3), nullptr) << "the map stands on the chunk of L";
        EXPECT_EQ(Bg(), 3);
        if (!Top().empty()) CloseTop();
    }
    // "quest" left the page on the quest tab, its list at the top.
    EXPECT_EQ(page->currentSceneType, LevelSceneHandler::SCENE_TYPE::QUEST);
    EXPECT_FLOAT_EQ(RootX(), -768);
    // Moved away from its resting place first; otherwise the check would hold even if OnClickEvent
    // left the list alone.
    page->eventScroll->content->anchoredPosition = {0, 500};
    page->OnClickEvent();
    EXPECT_FLOAT_EQ(page->eventScroll->content->anchoredPosition.y, LevelSceneHandler::kQuestListY);
    Reenter("quest_claim");
    EXPECT_EQ(Top(), "ClaimPopup") << "the board claims at once";
    CloseTop();
    // Below 20 cleared levels the wheel is not due: no verb opens nothing.
    MapData::Cleared(5);
    Reenter();
    EXPECT_EQ(Top(), "");
    EXPECT_NE(page->LiveChunk(0), nullptr);
}

TEST_F(LevelSceneHandlerTest, AfterAClearTheMarkerHopsOnceThePopupsCloseAndTheNextReadyPopupOpens) {
    MapData::Cleared(35);
    // A popup still open as the map enters holds the hop.
    PopupManager::Show("SettingPopup");
    Frames(2);
    // With 35 levels cleared, "nextlevel" plays the step from 34 to 35. The marker therefore
    // starts on chunk 2 and has to change its parent to chunk 3 during the hop.
    Enter("nextlevel");
    ASSERT_NE(page->LiveChunk(2), nullptr) << "refilled at the chunk of level 34";
    EXPECT_EQ(Bg(), 3) << "the background of the chunk of level 35";
    EXPECT_EQ(MarkerParent(), &page->LiveChunk(2)->gameObject());
    EXPECT_TRUE(page->Hopping());
    // Thirty frames with the popup up show that the hop is held and not merely slow: after the
    // close, 40 frames are enough for the whole hop and the next popup.
    Frames(30);
    EXPECT_FALSE(Traced(" marker 34 35"));
    CloseTop();
    Frames(40);
    EXPECT_TRUE(Traced(" marker 34 35"));
    EXPECT_EQ(MarkerParent(), &page->LiveChunk(3)->gameObject());
    EXPECT_FALSE(page->Hopping());
    EXPECT_EQ(Top(), "ReadyPopup");
    EXPECT_TRUE(Journaled("ReadyPopup:WillEnter(35)"));
}

TEST_F(LevelSceneHandlerTest, AStarChestClaimOpensItsPopupAndTheHopWaitsForIt) {
    MapData::Cleared(35);
    Enter("starchestcomplete", 30);
    EXPECT_TRUE(Journaled("ClaimPopup:WillEnter([0,0])"));
    EXPECT_FALSE(Traced(" marker 34 35"));
    CloseTop();
    Frames(40);
    EXPECT_TRUE(Traced(" marker 34 35"));
    EXPECT_TRUE(Journaled("ReadyPopup:WillEnter(35)"));
}

TEST_F(LevelSceneHandlerTest, AHopWhoseChunksWentMeanwhileStandsOnTheLevelAndTapsIt) {
    MapData::Cleared(35);
    PopupManager::Show("SettingPopup");
    Frames(2);
    Enter("nextlevel");
    // The refill at chunk 5 releases chunks 2 and 3, so the waiting hop loses both its ends. The
    // page then has to bring chunk 3 back itself and still open the popup for level 35.
    Scroll().RefillCells(5);  // scrolled far away while the popup was up
    CloseTop();
    Frames(10);
    EXPECT_TRUE(Log().ContainsSubstring("went while the hop waited"));
    EXPECT_NE(page->LiveChunk(3), nullptr);
    EXPECT_TRUE(Journaled("ReadyPopup:WillEnter(35)"));
}

TEST_F(LevelSceneHandlerTest, TheContentStandsOnTheLevelAtOnceOrAFrameAfterANudge) {
    // Chunk 0: straight to the button's y, even below the chunk's middle.
    MapData::Cleared(0);
    Enter();
    page->RefreshScroll();
    // The height is measured from the chunk's middle, so zero or less is the lower half and a
    // positive value the upper. The assertion pins down which branch each case takes, should the
    // layout change.
    const float y0 = page->LiveChunk(0)->GetLevelAnchroedPosition(0).y;
    ASSERT_LE(y0, 0);
    EXPECT_FLOAT_EQ(ContentY(), y0);
    // A later chunk with the button in its upper half: at once.
    MapData::Cleared(49);
    page->RefreshScroll();
    const float y49 = page->LiveChunk(3)->GetLevelAnchroedPosition(49).y;
    ASSERT_GT(y49, 0);
    EXPECT_FLOAT_EQ(ContentY(), y49);
    // Lower half: the nudge, then y + 940 a frame later.
    MapData::Cleared(35);
    // In the lower half the chunk below must be live too. Right after the call the content reads
    // -0.01 + 940 = 939.99, and only the next frame takes the button's own y into account.
    page->RefreshScroll();
    const float y35 = page->LiveChunk(3)->GetLevelAnchroedPosition(35).y;
    ASSERT_LE(y35, 0);
    ASSERT_NE(page->LiveChunk(2), nullptr) << "the nudge to -0.01 brought the chunk below in";
    EXPECT_NEAR(ContentY(), -0.01f + LevelSceneHandler::kSecondChunkOffset, 0.001);
    Frames(1);
    EXPECT_NEAR(ContentY(), y35 + LevelSceneHandler::kSecondChunkOffset, 1);
    // A chunk that is not live: nothing moves.
    const float before = ContentY();
    page->ScrollToLevel(6, 80);
    EXPECT_FLOAT_EQ(ContentY(), before);
}

TEST_F(LevelSceneHandlerTest, AReleasedChunkHandsTheMarkerBackDetachedAndHidden) {
    MapData::Cleared(5);
    Enter();
    LevelMap* chunk = page->LiveChunk(0);
    ASSERT_TRUE(chunk && chunk->HasCharacter());
    EXPECT_EQ(MarkerParent(), &chunk->gameObject());
    EXPECT_FLOAT_EQ(page->rtCharacter->anchoredPosition.y,
                    chunk->GetLevelAnchroedPosition(5).y + page->rtCharacter->sizeDelta.y * LevelMap::kMarkerLift);
    // Chunk 0 leaves the window here. If the marker were not detached on release, it would stay
    // with a chunk that no longer shows its level.
    Scroll().RefillCells(4);
    EXPECT_EQ(MarkerParent(), nullptr);
    EXPECT_FALSE(page->rtCharacter->gameObject().activeSelf());
    EXPECT_FALSE(chunk->HasCharacter());
    // Back on the chunk of L, it stands there again.
    Scroll().RefillCells(0);
    EXPECT_EQ(MarkerParent(), &page->LiveChunk(0)->gameObject());
    EXPECT_TRUE(page->rtCharacter->gameObject().activeSelf());
}

TEST_F(LevelSceneHandlerTest, ADownwardDragIsUpAndTheBackgroundOnlyFollowsTheDragsDirection) {
    MapData::Cleared(35);
    Enter();
    engine::PlatformEvent e;
    e.kind = engine::PlatformEvent::Kind::PointerDown;
    // The y axis points up: ten moves of 40 take the pointer from 900 down to 500, one per frame
    // so that each is handled as its own drag step. The release reuses the last position.
    e.position = {360, 900};
    engine::PlatformEvents::Push(e);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        e.kind = engine::PlatformEvent::Kind::PointerMove;
        e.position = {360, 900.f - 40 * static_cast<float>(i)};
        engine::PlatformEvents::Push(e);
        Frames(1);
    }
    e.kind = engine::PlatformEvent::Kind::PointerUp;
    engine::PlatformEvents::Push(e);
    Frames(1);
    EXPECT_EQ(page->dragDir, LevelSceneHandler::DRAG_DIR::UP);

    // Chunk 2 (named 2) in the middle of the view: only a downward scroll takes its background.
    Scroll().RefillCells(2);
    Frames(1);
    // Both fields are set by hand so that the result depends on the direction alone: with chunk 2
    // in view and the background at 3, UP keeps 3 and DOWN takes 2.
    page->currentBgIndex = 3;
    page->dragDir = LevelSceneHandler::DRAG_DIR::UP;
    page->OnChangedScoll({});
    EXPECT_EQ(page->currentBgIndex, 3);
    page->dragDir = LevelSceneHandler::DRAG_DIR::DOWN;
    page->OnChangedScoll({});
    EXPECT_EQ(page->currentBgIndex, 2);
}

TEST_F(LevelSceneHandlerTest, TabsMoveTheStripAndShowTheMapsWidgetsOnlyOnTheMap) {
    MapData::Cleared(20);
    Enter();
    engine::GameObject& bg = page->levelBgHandler->gameObject();
    page->OnClickStore();
    // The store lies at -768, so the strip moves by +768 to bring it to 0; the quest tab at +768
    // needs the opposite.
    EXPECT_FLOAT_EQ(RootX(), 768);
    EXPECT_EQ(page->currentSceneType, LevelSceneHandler::SCENE_TYPE::STORE);
    EXPECT_FALSE(bg.activeSelf());
    EXPECT_FALSE(page->starchestHandler->activeSelf());
    page->OnClickEvent();
    EXPECT_FLOAT_EQ(RootX(), -768);
    EXPECT_EQ(page->currentSceneType, LevelSceneHandler::SCENE_TYPE::QUEST);
    page->OnClickLevel();
    EXPECT_FLOAT_EQ(RootX(), 0);
    EXPECT_TRUE(bg.activeSelf());
    // Back on the map the chest shows only if its own condition holds, so the expectation asks
    // CanShowIcon instead of assuming true.
    EXPECT_EQ(page->starchestHandler->activeSelf(), StarChestHandler::CanShowIcon());
    EXPECT_TRUE(page->dailySpinButton->activeSelf()) << "the wheel is due";
    // The overlay's store button switches the store tab on.
    overlay->OnClickStore();
    EXPECT_EQ(page->currentSceneType, LevelSceneHandler::SCENE_TYPE::STORE);
}

TEST_F(LevelSceneHandlerTest, MapButtonsBackKeyAndSettingsOpenTheirPopups) {
    MapData::Cleared(35);
    Enter();
    CloseTop();  // the daily wheel
    struct Case {
        engine::GameObject* button;
        const char* popup;
    };
    // OnClickButton tells the buttons apart by their object. The journal entry includes the
    // argument handed to the popup: 0 for the starter bundle, null for the other two.
    for (const Case& c : {Case{page->starterBundleItemButton.get_if(), "BundleItemPopup:WillEnter(0)"},
                          Case{page->dailySpinButton.get_if(), "DailyWheelPopup:WillEnter(null)"},
                          Case{&page->piggyBank->gameObject(), "PiggyBankPopup:WillEnter(null)"}}) {
        page->OnClickButton(c.button);
        Frames(2);
        EXPECT_TRUE(Journaled(c.popup)) << c.popup;
        CloseTop();
    }
    page->OnClickButton(&page->rtCharacter->gameObject());
    Frames(2);
    EXPECT_EQ(Top(), "") << "any other button does nothing";
    page->OnEscape();
    Frames(2);
    EXPECT_EQ(Top(), "ExitPopup");
    CloseTop();
    page->OnClickSetting();
    Frames(2);
    EXPECT_EQ(Top(), "SettingPopup");
}

TEST_F(LevelSceneHandlerTest, TheQuestPlayRequestTapsTheNextLevelOnlyWhileTheMapIsShown) {
    MapData::Cleared(35);
    Enter("quest_claim");
    CloseTop();  // the claim
    page->OnClickEvent();
    QuestItem::OnReady().Raise();
    Frames(2);
    EXPECT_FLOAT_EQ(RootX(), 0);
    EXPECT_EQ(page->currentSceneType, LevelSceneHandler::SCENE_TYPE::LEVEL);
    EXPECT_TRUE(Journaled("ReadyPopup:WillEnter(35)"));
    CloseTop();

    PageManager::Change("PlayScene");
    Frames(2);
    screen_test::journal.clear();
    // The request is still noticed after the map was left, so it has to be declined: it is logged,
    // and neither a popup nor a page change follows.
    QuestItem::OnReady().Raise();
    Frames(2);
    EXPECT_EQ(Top(), "");
    EXPECT_EQ(Page(), "PlayScene");
    EXPECT_TRUE(Log().ContainsSubstring("quest play request while the map is not shown"));
}

TEST_F(LevelSceneHandlerTest, TheDataSetButtonSwitchesTheLevelData) {
    // Both sets are copies of the same file, so the level count is 89 after the switch as well;
    // the postfix, Function::DataSet and the button's text are what tell the sets apart.
    for (const char* set : {"MASTER", "B"})
        std::filesystem::copy_file(assets.Path() / "Data.Root.bin", assets.Path() / ("Data.Root." + std::string(set) + ".bin"));
    Root::SetPostfix("MASTER");
    page->datasetButton->gameObject().SetActive(true);
    page->OnClickDataset();
    EXPECT_EQ(Root::GetPostfix(), "B");
    EXPECT_EQ(Function::DataSet(), "B");
    EXPECT_EQ(page->datasetButton->text, "Data set :\nB");
    ASSERT_TRUE(Root::Data());
    EXPECT_EQ(Root::Data()->TotalLevelCount(), 89);
    page->OnClickDataset();
    EXPECT_EQ(Root::GetPostfix(), "MASTER");
}

}  // namespace

namespace {

TEST_F(LevelSceneHandlerTest, TheStoreTabHoldsTheShopsCardsByCatalogueId) {
    Enter();
    std::vector<std::string> ids;
    for (auto& item : page->shopItems) ids.push_back(item->id);
    for (auto& bundle : page->bundleItems) ids.push_back(bundle->gameObject().name());
    EXPECT_EQ(ids, (std::vector<std::string>{"coin_pack_1", "coin_pack_2", "coin_pack_3", "starter", "bundle_1"}));
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        ASSERT_NE(ShopItem::Entry(id), nullptr);
        // The path is built from the id, so this also holds each card's object name to the id used
        // in the catalogue.
        EXPECT_NE(engine::InputScript::FindPath("StoreTab/" + id + "/BtnBuy"), nullptr);
    }
}

}  // namespace
