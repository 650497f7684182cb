// The quest board on the fixed clock and seed: its candidate list, the slots of the progress
// record, selecting, changing and giving up through the cards and "QuestPopup", counting through
// the hooks, the completion toast and the claim through "ClaimPopup".
#include "metagame/QuestHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/LinePiece.h"
#include "board/NormalPiece.h"
#include "engine/core/ValueJson.h"
#include "engine/ui/Text.h"
#include "engine/storage/Preferences.h"
#include "metagame/AlertPopupManager.h"
#include "metagame/DataManager.h"
#include "metagame/QuestItem.h"
#include "screens/ItemHandler.h"
#include "screens/PlaySceneHandler.h"
#include "screens/popups/ClaimPopupHandler.h"
#include "screens/popups/PopupsFixture.h"
#include "specials/BombPiece.h"
#include "specials/SpecialFive.h"

namespace {

using popups_test::PopupsTest;
using Slot = Data::GameData::Quest;
using QT = QuestHandler::QUEST_TYPE;

class QuestBoardTest : public PopupsTest {
  protected:
    QuestBoardTest() {
        DataManager::Instance().QuestList.clear();
        QuestHandler::ClearHooks();
        auto tab = engine::GameObject::Create("QuestTab", Find("PopupCanvas"));
        tab->AddComponent<engine::RectTransform>()->Stretch();
        handler = QuestHandler::Create(tab->transform());
        ready = QuestItem::OnReady().Subscribe([this] { ++readyCount; });
    }
    ~QuestBoardTest() override { QuestHandler::ClearHooks(); }

    std::vector<Slot>& Slots() { return *QuestHandler::Slots(); }
    std::vector<QuestInfo>& List() { return DataManager::Instance().QuestList; }
    QuestItem& Card(int n) { return *handler->questItems[static_cast<size_t>(n)]; }
    // The shown card of a type whose candidate has that index.
    QuestItem* CardOf(int type, int index) {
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
        ShowCandidate(type, index, order);
        handler->Init();
        QuestItem* card = CardOf(type, index);
        EXPECT_NE(card, nullptr);
        handler->ShowQuestPopup(0, *card);
        return *card;
    }
    void ShowCandidate(int type, int index, int order) {
        QuestInfo& q = List()[static_cast<size_t>(DataManager::Offset(type, index))];
        q.order = order;
        if (q.isOn) return;
        for (int i = 0;; ++i) {
            QuestInfo& other = List()[static_cast<size_t>(DataManager::Offset(type, i))];
            if (other.isOn && !(type == 2 && i == 4)) {
                other.isOn = false;
                break;
            }
        }
        q.isOn = true;
    }
    std::string StoredGameData() { return engine::Preferences::GetString(*Root::Data()->gameData->GetKey()); }

    QuestHandler* handler;
    int readyCount = 0;
    engine::Subscription ready;
};

TEST_F(QuestBoardTest, FirstStartDrawsThreeShownPerTypeAtTierZeroWithNothingRunning) {
    handler->Init();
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
    for (const Slot& s : Slots()) EXPECT_EQ(s, Slot());
    EXPECT_FALSE(handler->InProgress());
    EXPECT_FALSE(handler->claimButton->activeSelf());
    EXPECT_FALSE(NormalPiece::OnAchieveQuest || ItemHandler::OnAchieveQuest || PlaySceneHandler::OnAchieveQuest);

    // A second start loads the same list.
    const auto first = List();
    List().clear();
    DataManager::Instance().InitQuest();
    EXPECT_EQ(List(), first);
}

TEST_F(QuestBoardTest, ShownSetsAreDrawnFromEveryCandidate) {
    std::set<int> seen[3];
    for (int round = 0; round < 40; ++round)
        for (int t = 0; t < 3; ++t) {
            const auto set = DataManager::GetSelectedQuests(t);
            ASSERT_EQ(set.size(), 3u);
            EXPECT_EQ(std::set<int>(set.begin(), set.end()).size(), 3u) << "no index twice";
            if (t == 2) {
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
    QuestItem* red = CardOf(0, List()[0].isOn ? 0 : (List()[1].isOn ? 1 : 2));
    ASSERT_NE(red, nullptr);
    Click(CardPath(*red, "Select"));
    EXPECT_FALSE(IsOpen("QuestPopup"));
    EXPECT_EQ(Slots()[0], (Slot{false, red->Quest.index, 0}));
    EXPECT_TRUE(red->IsSelected);
    EXPECT_EQ(red->progressText->text, "0 / 130");
    EXPECT_NE(StoredGameData().find("\"collectCount\":0"), std::string::npos) << StoredGameData();
    ASSERT_TRUE(NormalPiece::OnAchieveQuest);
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
    EXPECT_EQ(Slots()[0], Slot()) << "the red progress is lost";
    EXPECT_EQ(Slots()[1], (Slot{false, 0, 0}));
    EXPECT_FALSE(red->IsSelected);
    EXPECT_FALSE(NormalPiece::OnAchieveQuest);
    ASSERT_TRUE(SpecialFive::OnAchieveQuest);

    // Give up: the type idle, no hook, nothing counts.
    Frames(1);
    Click(CardPath(rainbow, "Progress/Giveup"));
    ASSERT_TRUE(IsOpen("QuestPopup"));
    EXPECT_EQ(Get<engine::Text>("QuestPopup/Title")->text, "Give up Quest?");
    Click("QuestPopup/Action");
    EXPECT_EQ(Slots()[1], Slot());
    EXPECT_FALSE(handler->InProgress());
    EXPECT_FALSE(SpecialFive::OnAchieveQuest || LinePiece::OnAchieveQuest || BombPiece::OnAchieveQuest ||
                 NormalPiece::OnAchieveQuest || ItemHandler::OnAchieveQuest || PlaySceneHandler::OnAchieveQuest);
}

TEST_F(QuestBoardTest, CardsPlayRaisesTheRequestOncePerPress) {
    handler->Init();
    QuestItem& card = Run(0, 3);
    Frames(1);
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
    NormalPiece::OnAchieveQuest(3);
    EXPECT_EQ(Slots()[0].collectCount, 2);
}

}  // namespace
