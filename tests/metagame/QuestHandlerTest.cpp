// The quest board on the fixed clock and seed: its candidate list, the slots of the progress
// record, selecting, changing and giving up through the cards and "QuestPopup", counting through
// the hooks, the completion toast and the claim through "ClaimPopup".
#include "metagame/QuestHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "board/LinePiece.h"
#include "board/NormalPiece.h"
#include "engine/core/ValueJson.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/AlertPopupManager.h"
#include "metagame/DataManager.h"
#include "metagame/MiniPopup.h"
#include "metagame/QuestItem.h"
#include "screens/ItemHandler.h"
#include "screens/PlaySceneHandler.h"
#include "screens/popups/ClaimPopupHandler.h"
#include "screens/popups/ClearMiniPopup.h"
#include "screens/popups/PopupsFixture.h"
#include "specials/BombPiece.h"
#include "specials/SpecialFive.h"
#include "support/BoardFixture.h"

namespace {

using popups_test::PopupsTest;
using Slot = Data::GameData::Quest;
using QT = QuestHandler::QUEST_TYPE;

// Starts each test with an empty candidate list, no hooks and a fresh board. The list and the
// hooks are reached statically and outlive a test, so both ends of the fixture clean up. Tests
// usually call Init themselves, because it fills the list, checks the slots and binds the cards.
class QuestBoardTest : public PopupsTest {
  protected:
    QuestBoardTest() {
        // Init fills the list only through storage or a new draw, so entries left by an earlier
        // test must go first.
        DataManager::Instance().QuestList.clear();
        QuestHandler::ClearHooks();
        auto tab = engine::GameObject::Create("QuestTab", Find("PopupCanvas"));
        tab->AddComponent<engine::RectTransform>()->Stretch();
        handler = QuestHandler::Create(tab->transform());
        ready = QuestItem::OnReady().Subscribe([this] { ++readyCount; });
    }
    ~QuestBoardTest() override { QuestHandler::ClearHooks(); }

    // A live reference to the stored record's slots, one per type. Tests write through it to set
    // up a state without playing, and the next hook call or Init works on those values.
    std::vector<Slot>& Slots() { return *QuestHandler::Slots(); }
    std::vector<QuestInfo>& List() { return DataManager::Instance().QuestList; }
    // Cards lie three to a type: 0 to 2 for type 0, 3 to 5 for type 1 and 6 to 8 for type 2.
    QuestItem& Card(int n) { return *handler->questItems[static_cast<size_t>(n)]; }
    // The shown card of a type whose candidate has that index.
    QuestItem* CardOf(int type, int index) {
        // Gives null when the candidate is not among the shown three, or when its type's cards are
        // hidden after a completion.
        for (int k = 0; k < 3; ++k) {
            QuestItem& c = Card(type * 3 + k);
            if (c.gameObject().activeSelf() && c.Quest.index == index) return &c;
        }
        return nullptr;
    }
    std::string CardPath(const QuestItem& card, const std::string& button) {
        return "QuestHandler/" + card.gameObject().name() + "/" + button;
    }
    // Makes the candidate shown (hiding another of its type) and runs its quest.
    QuestItem& Run(int type, int index, int order = 0) {
        // The order matters: the list is changed first, Init then binds the cards to it, and only
        // then can the card be found. Callers have no quest running, so the quest starts at once
        // and no question waits for an answer.
        ShowCandidate(type, index, order);
        handler->Init();
        QuestItem* card = CardOf(type, index);
        EXPECT_NE(card, nullptr);
        handler->ShowQuestPopup(0, *card);
        return *card;
    }
    // Keeps the number of shown candidates per type at three by hiding one for the one it shows.
    // The list must already be filled.
    void ShowCandidate(int type, int index, int order) {
        QuestInfo& q = List()[static_cast<size_t>(DataManager::Offset(type, index))];
        q.order = order;
        // The tier is set even when the candidate is already shown. Type 1 ends here whenever its
        // list is well formed, since it has three candidates and shows all of them.
        if (q.isOn) return;
        // Needs no upper bound, because a type always has another shown candidate to hide. The
        // star quest (type 2, index 4) is passed over since it must stay shown: with {0, 1, 4} on,
        // asking for 2 hides 0 and leaves {1, 2, 4}.
        for (int i = 0;; ++i) {
            QuestInfo& other = List()[static_cast<size_t>(DataManager::Offset(type, i))];
            if (other.isOn && !(type == 2 && i == 4)) {
                other.isOn = false;
                break;
            }
        }
        q.isOn = true;
    }
    // Reads the text held by the preferences rather than the object in memory, so a test can tell
    // whether a change was really written.
    std::string StoredGameData() { return engine::Preferences::GetString(*Root::Data()->gameData->GetKey()); }

    QuestHandler* handler;
    int readyCount = 0;
    engine::Subscription ready;
};

TEST_F(QuestBoardTest, FirstStartDrawsThreeShownPerTypeAtTierZeroWithNothingRunning) {
    handler->Init();
    // Six, three and five candidates in one flat list: type 0 begins at 0, type 1 at 6 and type 2
    // at 9, which puts the star quest last at 13.
    ASSERT_EQ(List().size(), 14u);
    ASSERT_TRUE(engine::Preferences::HasKey("QUEST_PROGRESS"));
    const int sizes[] = {6, 3, 5};
    for (int t = 0; t < 3; ++t) {
        std::set<int> shown;
        for (int i = 0; i < sizes[t]; ++i) {
            const QuestInfo& q = List()[static_cast<size_t>(DataManager::Offset(t, i))];
            EXPECT_EQ(q.type, t);
            EXPECT_EQ(q.index, i);
            EXPECT_EQ(q.order, 0);
            if (q.isOn) shown.insert(i);
        }
        EXPECT_EQ(shown.size(), 3u) << "type " << t;
        if (t == 2) {
            EXPECT_TRUE(shown.count(4)) << "the star quest is always shown";
        }
        int cards = 0;
        for (int k = 0; k < 3; ++k) cards += Card(t * 3 + k).gameObject().activeSelf();
        EXPECT_EQ(cards, 3);
    }
    // A default slot is the idle state, so this comparison covers the index, the count and the
    // cleared flag together.
    for (const Slot& s : Slots()) EXPECT_EQ(s, Slot());
    EXPECT_FALSE(handler->InProgress());
    EXPECT_FALSE(handler->claimButton->activeSelf());
    // A hook is set only while a quest that listens to it runs, so an idle board leaves them
    // empty.
    EXPECT_FALSE(NormalPiece::OnAchieveQuest || ItemHandler::OnAchieveQuest ||
                 PlaySceneHandler::OnAchieveQuest);

    // A second start loads the same list.
    const auto first = List();
    // Emptying the memory copy forces InitQuest to go to storage. The shown sets are drawn at
    // random, so an equal list points to loading rather than a second draw.
    List().clear();
    DataManager::Instance().InitQuest();
    EXPECT_EQ(List(), first);
}

TEST_F(QuestBoardTest, ShownSetsAreDrawnFromEveryCandidate) {
    std::set<int> seen[3];
    // If all sets are equally likely, a given colour misses a round half the time, so missing all
    // 40 has a chance of about one in a million million.
    for (int round = 0; round < 40; ++round)
        for (int t = 0; t < 3; ++t) {
            const auto set = DataManager::GetSelectedQuests(t);
            ASSERT_EQ(set.size(), 3u);
            EXPECT_EQ(std::set<int>(set.begin(), set.end()).size(), 3u) << "no index twice";
            if (t == 2) {
                // The star quest is not just included but comes last in the returned set.
                EXPECT_EQ(set.back(), 4);
            }
            seen[t].insert(set.begin(), set.end());
        }
    EXPECT_EQ(seen[0].size(), 6u);
    EXPECT_EQ(seen[1].size(), 3u);
    EXPECT_EQ(seen[2].size(), 5u);
}

TEST_F(QuestBoardTest, SelectStartsAtOnceChangeAsksAndLosesProgressGiveUpLeavesItIdle) {
    handler->Init();
    Frames(1);
    // Which colours are shown depends on the draw, so the first shown one of indices 0 to 2 is
    // taken, and later checks use its own index instead of a fixed number.
    QuestItem* red = CardOf(0, List()[0].isOn ? 0 : (List()[1].isOn ? 1 : 2));
    ASSERT_NE(red, nullptr);
    Click(CardPath(*red, "Select"));
    EXPECT_FALSE(IsOpen("QuestPopup"));
    // The slot's fields are cleared flag, candidate index and count, so this is a running quest
    // with nothing collected yet.
    EXPECT_EQ(Slots()[0], (Slot{false, red->Quest.index, 0}));
    EXPECT_TRUE(red->IsSelected);
    EXPECT_EQ(red->progressText->text, "0 / 130");
    // Selecting already writes the record, before anything has been counted.
    EXPECT_NE(StoredGameData().find("\"collectCount\":0"), std::string::npos) << StoredGameData();
    ASSERT_TRUE(NormalPiece::OnAchieveQuest);
    // Calls the hook directly, in place of a matched piece of the quest's own colour.
    NormalPiece::OnAchieveQuest(red->Quest.index);
    EXPECT_EQ(Slots()[0].collectCount, 1);

    // Another card asks first; CHANGE drops the running quest's progress.
    QuestItem& rainbow = *CardOf(1, 0);
    Frames(1);
    Click(CardPath(rainbow, "Select"));
    ASSERT_TRUE(IsOpen("QuestPopup"));
    EXPECT_EQ(Get<engine::Text>("QuestPopup/Title")->text, "Change Quest?");
    Click("QuestPopup/Action");
    EXPECT_FALSE(IsOpen("QuestPopup"));
    // One quest runs at a time over all three types, so the change has to empty slot 0 as well as
    // fill slot 1.
    EXPECT_EQ(Slots()[0], Slot()) << "the red progress is lost";
    EXPECT_EQ(Slots()[1], (Slot{false, 0, 0}));
    EXPECT_FALSE(red->IsSelected);
    // The hook moves with the quest: the colour quest listens on NormalPiece and the rainbow quest
    // on SpecialFive. A hook left behind would go on counting for a dropped quest.
    EXPECT_FALSE(NormalPiece::OnAchieveQuest);
    ASSERT_TRUE(SpecialFive::OnAchieveQuest);

    // Give up: the type idle, no hook, nothing counts.
    Frames(1);
    Click(CardPath(rainbow, "Progress/Giveup"));
    ASSERT_TRUE(IsOpen("QuestPopup"));
    EXPECT_EQ(Get<engine::Text>("QuestPopup/Title")->text, "Give up Quest?");
    Click("QuestPopup/Action");
    // Giving up returns the slot to the same idle value as a first start, leaving no trace of the
    // former index or count.
    EXPECT_EQ(Slots()[1], Slot());
    EXPECT_FALSE(handler->InProgress());
    EXPECT_FALSE(SpecialFive::OnAchieveQuest || LinePiece::OnAchieveQuest || BombPiece::OnAchieveQuest ||
                 NormalPiece::OnAchieveQuest || ItemHandler::OnAchieveQuest ||
                 PlaySceneHandler::OnAchieveQuest);
}

TEST_F(QuestBoardTest, CardsPlayRaisesTheRequestOncePerPress) {
    handler->Init();
    QuestItem& card = Run(0, 3);
    Frames(1);
    // The card stays pressable after a press, so three clicks must give three requests, neither
    // merged nor doubled.
    for (int i = 0; i < 3; ++i) Click(CardPath(card, "Progress/Play"));
    EXPECT_EQ(readyCount, 3);
}

TEST_F(QuestBoardTest, InitAgainKeepsTheRunningQuestAndItsHook) {
    handler->Init();
    Run(0, 3);
    NormalPiece::OnAchieveQuest(3);
    handler->Init();
    EXPECT_EQ(handler->selectedQuest->index, 3);
    EXPECT_TRUE(CardOf(0, 3)->IsSelected);
    // The count going from 1 to 2 shows both sides: a reset by Init would give 1, and a hook
    // attached twice would give 3.
    NormalPiece::OnAchieveQuest(3);
    EXPECT_EQ(Slots()[0].collectCount, 2);
}

// One counting case: the running quest, the events raised through the hooks, and the count after.
struct CountCase {
    const char* name;
    int type, index, order;
    // Run after the quest has started, so each call looks up the hooks as they are at that moment.
    std::function<void()> events;
    int count;  // the slot's collectCount afterwards (-1 once cleared)
    bool cleared;
};

TEST_F(QuestBoardTest, CountingThroughTheHooks) {
    // These helpers build an event sequence and hold its values by copy, since the returned
    // function runs later than the helper. The hook is tested before every call because a
    // completion in mid-sequence clears it, and an empty hook must not be called.
    auto colours = [](std::vector<int> cs) {
        return [cs] {
            for (int c : cs)
                if (NormalPiece::OnAchieveQuest) NormalPiece::OnAchieveQuest(c);
        };
    };
    auto items = [](std::vector<GAME_ITEM> is) {
        return [is] {
            for (GAME_ITEM i : is)
                if (ItemHandler::OnAchieveQuest) ItemHandler::OnAchieveQuest(i);
        };
    };
    auto rainbow = [](int n) {
        return [n] {
            for (int i = 0; i < n; ++i)
                if (SpecialFive::OnAchieveQuest) SpecialFive::OnAchieveQuest(0);
        };
    };
    auto stars = [](std::vector<int> ns) {
        return [ns] {
            for (int n : ns)
                if (PlaySceneHandler::OnAchieveQuest) PlaySceneHandler::OnAchieveQuest(n);
        };
    };
    // Each row sits near a limit of its tier. The colours hold three 3s among seven pieces, so the
    // count is 3. Stars of 2 and 1 give 3 out of 5, 3 and 3 give 6 out of 7 at tier 2, and the
    // same pair at tier 0 passes 5 and clears the slot.
    const CountCase cases[] = {
        {"Blue counts only colour 3", 0, 3, 0, colours({3, 0, 3, 4, 5, 3, 1}), 3, false},
        {"Blue ignores line and bomb pieces", 0, 3, 0,
         [] {
             if (LinePiece::OnAchieveQuest) LinePiece::OnAchieveQuest();
             if (BombPiece::OnAchieveQuest) BombPiece::OnAchieveQuest(2);
         },
         0, false},
        {"Rainbow at tier 1: six of seven", 1, 0, 1, rainbow(6), 6, false},
        {"Rainbow at tier 1 completes on the seventh", 1, 0, 1, rainbow(7), -1, true},
        {"Line counts line pieces only", 1, 1, 0,
         [] {
             // All four events are offered, but only the line hook is set for this quest. The
             // other guards find empty hooks and the count ends at 1.
             if (LinePiece::OnAchieveQuest) LinePiece::OnAchieveQuest();
             if (BombPiece::OnAchieveQuest) BombPiece::OnAchieveQuest(2);
             if (SpecialFive::OnAchieveQuest) SpecialFive::OnAchieveQuest(0);
             if (NormalPiece::OnAchieveQuest) NormalPiece::OnAchieveQuest(1);
         },
         1, false},
        {"Bomb at tier 0 needs 10", 1, 2, 0,
         [] {
             // One short of the target, so the quest must still be running with its count kept.
             for (int i = 0; i < 9; ++i)
                 if (BombPiece::OnAchieveQuest) BombPiece::OnAchieveQuest(2);
         },
         9, false},
        {"Rocket at tier 2 counts only VERTICAL", 2, 2, 2,
         items({GAME_ITEM::HAMMER, GAME_ITEM::VERTICAL, GAME_ITEM::HORIZONTAL, GAME_ITEM::SWIPE}), 1, false},
        {"Rocket at tier 0 completes on one use", 2, 2, 0, items({GAME_ITEM::VERTICAL}), -1, true},
        {"the star quest adds new stars", 2, 4, 0, stars({2, 1}), 3, false},
        {"the star quest at tier 2 needs 7", 2, 4, 2, stars({3, 3}), 6, false},
        {"the star quest stops counting once cleared", 2, 4, 0, stars({3, 3}), -1, true},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the quest of the previous row could still be running, and Run would
        // meet the change question instead of starting its own.
        for (Slot& s : Slots()) s.Reset();
        List().clear();
        handler->Init();
        Run(c.type, c.index, c.order);
        c.events();
        const Slot& slot = Slots()[static_cast<size_t>(c.type)];
        EXPECT_EQ(slot.collectCount, c.count);
        EXPECT_EQ(slot.isClear, c.cleared);
        // Each counted event reached the store.
        const std::string stored = StoredGameData();
        // The count is matched as text in the stored record, so a completed row looks for a
        // collectCount of -1.
        EXPECT_NE(stored.find("\"collectCount\":" + std::to_string(c.count)), std::string::npos) << stored;
    }
}

TEST_F(QuestBoardTest, StarQuestAtFourOfFiveCompletesOnTheFirstOfThreeNewStars) {
    handler->Init();
    Run(2, 4);
    // Set straight into the live slot, so the next star is the fifth of five.
    Slots()[2].collectCount = 4;
    // Three stars arrive in one call. The first reaches the target and completes the quest, and
    // the other two must neither count nor complete it again.
    PlaySceneHandler::OnAchieveQuest(3);
    EXPECT_EQ(Slots()[2], (Slot{true, 4, -1}));
    ASSERT_NE(AlertPopupManager::Instance(), nullptr);
    EXPECT_EQ(AlertPopupManager::Instance()->alertQueue.size(), 1u) << "one toast, not three";
    EXPECT_FALSE(PlaySceneHandler::OnAchieveQuest) << "no hook once cleared";
}

TEST_F(QuestBoardTest, CompletionToastsClearTheSlotHideTheCardsAndQueueOneAfterAnother) {
    handler->Init();
    AlertPopupManager* toasts = AlertPopupManager::Instance();
    ASSERT_TRUE(toasts->miniPopup);
    // The panel slides between y = -100 when shown and y = 100 when put away, so its height tells
    // whether a toast is on screen.
    auto MiniY = [&] {
        return toasts->miniPopup->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y;
    };
    Run(2, 2);  // Rocket at tier 0: one use
    ItemHandler::OnAchieveQuest(GAME_ITEM::VERTICAL);
    EXPECT_EQ(Slots()[2], (Slot{true, 2, -1}));
    // Completion ends the selection while the slot keeps its index and cleared flag, which the
    // claim needs later to know whose tier to raise.
    EXPECT_FALSE(handler->selectedQuest);
    EXPECT_TRUE(handler->questBoxComplete[2]->activeSelf());
    EXPECT_FALSE(handler->questBoxProgress[2]->activeSelf());
    for (int k = 6; k < 9; ++k) EXPECT_FALSE(Card(k).gameObject().activeSelf()) << k;
    EXPECT_FALSE(ItemHandler::OnAchieveQuest);
    EXPECT_TRUE(ClearMiniPopup::EnableQuestProcess());
    // The toast on screen stays in the queue until it ends, so a size of 1 means one showing and
    // none waiting.
    EXPECT_EQ(toasts->alertQueue.size(), 1u);
    EXPECT_TRUE(WasPlayed("popup_in"));
    EXPECT_EQ(toasts->miniPopup->desc->text, "1 Rocket");

    Seconds(1);
    // A second completion a second later waits for the first toast.
    Run(1, 1);
    // Line needs 10 at tier 0, so the single event after this completes it.
    Slots()[1].collectCount = 9;
    LinePiece::OnAchieveQuest();
    EXPECT_EQ(toasts->alertQueue.size(), 2u);
    EXPECT_EQ(toasts->miniPopup->desc->text, "1 Rocket");
    EXPECT_NEAR(MiniY(), -100, 2);
    // 3.1 s after the first toast began, its 3 s are over and the second has taken the panel.
    Seconds(2.1);
    EXPECT_EQ(toasts->alertQueue.size(), 1u);
    EXPECT_EQ(toasts->miniPopup->desc->text, "10 Line");
    // About 5.9 s in, the second toast, begun at about 3 s, is just short of its end; the next 0.3
    // s takes it past 6 s.
    Seconds(2.8);
    EXPECT_EQ(toasts->alertQueue.size(), 1u) << "the second runs its full 3 s";
    Seconds(0.3);
    EXPECT_TRUE(toasts->alertQueue.empty());
    EXPECT_NEAR(MiniY(), 100, 0.01);
    const auto played = Played();
    // The sound belongs to a toast's start, not to its queueing or end, so two toasts give two
    // plays.
    EXPECT_EQ(std::count(played.begin(), played.end(), "popup_in"), 2);
}

TEST_F(QuestBoardTest, TextsAndSpritesOfCandidates) {
    struct Case {
        QuestInfo q;
        std::string title, desc, sprite;
        int target;
    };
    // A candidate is written as type, index, tier and shown flag. The target follows from the
    // first three: the first rainbow row has tier 0 and needs 5, the second has tier 2 and needs
    // 10.
    const Case cases[] = {
        {{0, 0, 0, true}, "Collect", "130 Red pebbles", "block_r", 130},
        {{0, 5, 2, true}, "Collect", "210 Orange pebbles", "block_o", 210},
        {{1, 0, 0, true}, "Use", "5 Rainbow", "obj_quest_rainbow", 5},
        {{1, 0, 2, true}, "Use", "10 Rainbow", "obj_quest_rainbow", 10},
        {{1, 2, 1, true}, "Use", "15 Bomb", "obj_quest_bomb", 15},
        {{2, 1, 0, true}, "Use", "1 Magic Glove", "obj_magicglove", 1},
        {{2, 3, 2, true}, "Use", "2 Skate Board", "obj_skateboard", 2},
        {{2, 4, 0, true}, "Collect", "5 new stars", "obj_star_clear", 5},
        {{2, 4, 1, true}, "Collect", "6 new stars", "obj_star_clear", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(QuestHandler::GetTitle(c.q), c.title);
        EXPECT_EQ(QuestHandler::GetDesc(c.q), c.desc);
        EXPECT_EQ(QuestHandler::GetIconSpriteName(c.q), c.sprite);
        EXPECT_EQ(QuestHandler::GetTargetCount(c.q), c.target);
    }
    // A card shows them on its type's background; the star quest's icon at half size.
    handler->Init();
    // The star quest is in every drawn set, so this card exists whatever the draw.
    QuestItem* star = CardOf(2, 4);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->desc->text, "5 new stars");
    EXPECT_FLOAT_EQ(star->icon->gameObject().transform().localScale().x, 0.5f);
    ASSERT_TRUE(star->bg->sprite());
    EXPECT_EQ(star->bg->sprite()->name, "bg_list_green");
    EXPECT_FLOAT_EQ(Card(0).icon->gameObject().transform().localScale().x, 1.f);
}

TEST_F(QuestBoardTest, ClaimMovesClearedTiersUpDrawsNewSetsAndIdlesTheSlots) {
    handler->Init();
    // Red cleared at tier 0, Line at tier 2, the star quest at tier 1.
    ShowCandidate(0, 0, 0);
    // The three cleared quests stand at tiers 0, 2 and 1, so one claim covers a first step, the
    // wrap from the top tier and the step into it.
    ShowCandidate(1, 1, 2);
    ShowCandidate(2, 4, 1);
    List()[static_cast<size_t>(DataManager::Offset(0, 4))].order = 2;  // not cleared: keeps its tier
    Slots()[0] = {true, 0, -1};
    Slots()[1] = {true, 1, -1};
    Slots()[2] = {true, 4, -1};
    // The slots were written by hand, so Init has to read them again before the claim button
    // appears. It needs all three types cleared.
    handler->Init();
    EXPECT_TRUE(handler->claimButton->activeSelf());
    Frames(1);
    Click("QuestHandler/Claim");
    ASSERT_TRUE(IsOpen("ClaimPopup"));
    Seconds(4);  // the box opens before its button shows
    Click("ClaimPopup/Claim");
    Seconds(2);  // the icons' flight, then the popup closes
    EXPECT_FALSE(IsOpen("ClaimPopup"));
    auto tier = [&](int t, int i) { return List()[static_cast<size_t>(DataManager::Offset(t, i))].order; };
    // Tiers run 0, 1, 2 and then 0 again: Red goes from 0 to 1 and its target from 130 to 170,
    // Line wraps from 2 to 0 and is back at 10, and the star quest goes from 1 to 2 and needs 7.
    EXPECT_EQ(tier(0, 0), 1);
    EXPECT_EQ(QuestHandler::GetTargetCount(List()[0]), 170);
    EXPECT_EQ(tier(1, 1), 0);
    EXPECT_EQ(QuestHandler::GetTargetCount(List()[7]), 10);
    EXPECT_EQ(tier(2, 4), 2);
    EXPECT_EQ(QuestHandler::GetTargetCount(List()[13]), 7);
    EXPECT_EQ(tier(0, 4), 2);
    // A claim must touch only the tiers of cleared quests. The four candidates checked above are
    // left out, and the rest must still be at 0.
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < QuestHandler::MAX_QUEST_NUMBER_BY_TYPE[static_cast<size_t>(t)]; ++i)
            if (!(t == 0 && (i == 0 || i == 4)) && !(t == 1 && i == 1) && !(t == 2 && i == 4)) {
                EXPECT_EQ(tier(t, i), 0) << t << " " << i;
            }
    // Checks the newly drawn sets too: three shown per type, with the star quest among them.
    EXPECT_TRUE(DataManager::IsWellFormed(List()));
    for (const Slot& s : Slots()) EXPECT_EQ(s, Slot());
    EXPECT_FALSE(handler->claimButton->activeSelf());
    // Both reached the store.
    List().clear();
    DataManager::Instance().InitQuest();
    EXPECT_EQ(tier(1, 1), 0);
    EXPECT_EQ(tier(2, 4), 2);
}

TEST_F(QuestBoardTest, StoredListsOfTheWrongShapeAreRebuiltAndStraySlotsReset) {
    handler->Init();
    const std::string good = engine::Preferences::GetString("QUEST_PROGRESS");
    // Each case starts from a valid stored list and spoils it in one way, so a rejection can be
    // put down to that change.
    auto stored = [&](auto change) {
        auto j = *engine::json::Parse(good);
        change(j);
        return j.dump();
    };
    const std::string cases[] = {
        stored([](engine::json::Json& j) { j.erase(j.begin() + 13); }),  // 13 entries
        stored([](engine::json::Json& j) { j[2]["order"] = 3; }),        // tier 3
        stored([](engine::json::Json& j) {
            // At least four of the six colours are now shown, where three are allowed.
            for (int i = 0; i < 4; ++i) j[i]["isOn"] = true;
        }),                                                            // four shown
        stored([](engine::json::Json& j) { std::swap(j[0], j[1]); }),  // out of order
        stored([](engine::json::Json& j) {
            // Entry 13 is the star quest, which may never be hidden. Entries 10 and 11 are of the
            // same type, so other candidates are shown in its place.
            j[13]["isOn"] = false;
            j[10]["isOn"] = true;
            j[11]["isOn"] = true;
        }),
        stored([](engine::json::Json& j) { j[5]["type"] = "0"; }),
        "not json",
        "{}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        engine::Preferences::SetString("QUEST_PROGRESS", text);
        List().clear();
        DataManager::Instance().InitQuest();
        EXPECT_TRUE(DataManager::IsWellFormed(List()));
        // A rejected list is not repaired entry by entry: the rebuilt one starts with every tier
        // at 0.
        for (const QuestInfo& q : List()) EXPECT_EQ(q.order, 0);
        EXPECT_NE(engine::Preferences::GetString("QUEST_PROGRESS"), text) << "the rebuilt list is saved";
    }

    // A slot whose index is out of range, or whose running quest is not shown, is reset and saved.
    int hidden = 0;
    while (List()[static_cast<size_t>(hidden)].isOn) ++hidden;
    // In turn: a running and a cleared slot with index 9 where type 0 ends at 5, a running quest
    // whose candidate is hidden, and a negative index that is not idle because its count is 0.
    const Slot bad[][3] = {
        {Slot{false, 9, 4}, Slot(), Slot()},
        {Slot{true, 9, -1}, Slot(), Slot()},
        {Slot{false, hidden, 2}, Slot(), Slot()},
        {Slot(), Slot{false, -1, 0}, Slot()},
    };
    for (const auto& slots : bad) {
        std::copy(std::begin(slots), std::end(slots), Slots().begin());
        handler->Init();
        for (const Slot& s : Slots()) EXPECT_EQ(s, Slot());
        EXPECT_FALSE(handler->selectedQuest);
        EXPECT_FALSE(NormalPiece::OnAchieveQuest);
        // The count of 2 comes from the hidden candidate's row; finding it here would mean the
        // reset stayed in memory only.
        EXPECT_EQ(StoredGameData().find("\"collectCount\":2"), std::string::npos);
    }
}

TEST_F(QuestBoardTest, DestroyingTheBoardClearsItsHooks) {
    handler->Init();
    Run(0, 3);
    ASSERT_TRUE(NormalPiece::OnAchieveQuest);
    // The hooks are static and outlive the board, so one left set would call into a destroyed
    // object at the next matched piece.
    engine::GameObject::Destroy(&handler->gameObject());
    Frames(1);
    EXPECT_FALSE(NormalPiece::OnAchieveQuest || SpecialFive::OnAchieveQuest || LinePiece::OnAchieveQuest ||
                 BombPiece::OnAchieveQuest || ItemHandler::OnAchieveQuest ||
                 PlaySceneHandler::OnAchieveQuest);
}

TEST_F(QuestBoardTest, AKillDuringTheClaimFlightKeepsTheClaimDoneOnce) {
    {
        // Uses the real database file, because the test depends on the difference between what was
        // set and what was saved.
        engine::Preferences::Install(engine::SqlitePreferences::OpenInDataFolder());
        List().clear();
        handler->Init();
        Slots()[0] = {true, List()[0].isOn ? 0 : 1, -1};
        Slots()[1] = {true, 1, -1};
        Slots()[2] = {true, 4, -1};
        // A cleared slot counts only if its candidate is shown, so the list is made to agree with
        // the slots before both are stored.
        for (int t = 0; t < 3; ++t) ShowCandidate(t, Slots()[static_cast<size_t>(t)].index, 0);
        QuestHandler::SaveSlots();
        DataManager::Instance().SaveQuest();
        // The two calls before this put the values into the preferences; this one writes them to
        // disk, giving the claim a complete state to start from.
        engine::Preferences::Save();
        handler->Init();
        handler->OnClickClaim();
        Settle();
        Seconds(4);
        Click("ClaimPopup/Claim");
        // The claim was pressed but its popup is still open, so tiers and slots must have been
        // saved before the icons land.
        Seconds(0.3);  // mid-flight
        ASSERT_TRUE(IsOpen("ClaimPopup"));

        // The process dies here: what is on disk is all that is left.
        engine::Preferences::Install(nullptr);
        engine::Preferences::Install(engine::SqlitePreferences::OpenInDataFolder());
        // The game data also lives in memory, so it is dropped and read again; otherwise the slots
        // would show the old process's state and not the file's.
        ContextPool::Reset();
        Root::Reload();
        Root::Data()->Initialize();
        List().clear();
        DataManager::Instance().InitQuest();
        // Exactly 1 means the claim was applied once: 0 would be a lost claim and 2 a repeated
        // one.
        EXPECT_EQ(List()[static_cast<size_t>(DataManager::Offset(1, 1))].order, 1);
        EXPECT_EQ(List()[static_cast<size_t>(DataManager::Offset(2, 4))].order, 1);
        for (const Slot& slot : Slots()) EXPECT_EQ(slot, Slot());
        handler->Init();
        EXPECT_FALSE(handler->claimButton->activeSelf()) << "no second claim";
    }
}

// The hook as a real board raises it: a matched row of blue pieces counts for the Blue quest, a
// matched row of red ones does not.
class QuestBoardOnABoardTest : public support::BoardTest {
  protected:
    QuestBoardOnABoardTest() {
        const std::filesystem::path assets = dir.Path() / "assets";
        std::filesystem::create_directories(assets);
        // The level data must be on disk, and the resource root and file system must point to it,
        // before Root reloads and initialises from there.
        support::WriteFile(assets / "Data.Root.bin", LevelWriter::Write(*support::MakeRoot({5})));
        engine::Resources::SetRoot(assets);
        JsonFileSystem::SetFileSystem(std::make_shared<ResourceFileSystem>());
        ContextPool::Reset();
        Root::SetPostfix("");
        Root::Reload();
        Root::Data()->Initialize();
        DataManager::Instance().QuestList.clear();
        auto tab = engine::GameObject::Create("QuestTab");
        tab->AddComponent<engine::RectTransform>();
        board = QuestHandler::Create(tab->transform());
        board->Init();
    }
    ~QuestBoardOnABoardTest() override {
        QuestHandler::ClearHooks();
        // The file system and the resource root are global, so they are put back for the tests
        // that follow.
        JsonFileSystem::SetFileSystem(nullptr);
        engine::Resources::ResetRoot();
    }
    QuestHandler* board;
};

TEST_F(QuestBoardOnABoardTest, MatchedBluePiecesCountForTheBlueQuest) {
    auto& list = DataManager::Instance().QuestList;
    // Exactly three of the six colours stay on, which keeps the list valid. Red is off, so its
    // match cannot belong to any shown quest.
    for (int i = 0; i < 6; ++i) list[static_cast<size_t>(i)].isOn = i >= 3;  // Blue, Purple, Orange
    board->Init();
    QuestItem* blue = nullptr;
    for (auto& card : board->questItems)
        if (card->gameObject().activeSelf() && card->Quest.type == 0 && card->Quest.index == 3)
            blue = card.get_if();
    ASSERT_NE(blue, nullptr);
    board->ShowQuestPopup(0, *blue);
    // Positions are column, then row counted from the bottom. Swapping (2, 3) and (2, 4) brings
    // the red down beside two others, and swapping (2, 0) and (2, 1) does the same for blue. The
    // red match goes first because it lies higher, so pieces falling after it leave the bottom two
    // rows alone.
    Load(R"(
        o p r g o y b g o
        r r y o g o y b p
        g y o p o y b g p
        r r b r y b p o y
        b b g o y r p o y
    )");
    KeepPlaying();
    Play();
    auto& slot = (*QuestHandler::Slots())[0];
    Move({2, 3}, {2, 4});  // three reds
    ASSERT_TRUE(RunUntilIdle());
    const int afterRed = slot.collectCount;
    EXPECT_EQ(afterRed, 0) << "red pieces are not the quest's colour";
    Move({2, 0}, {2, 1});  // three blues in the bottom row
    ASSERT_TRUE(RunUntilIdle());
    // A lower bound, since pieces that fall after the match may form further blue matches.
    EXPECT_GE(slot.collectCount - afterRed, 3) << "the three matched blues at least";
}

}  // namespace
