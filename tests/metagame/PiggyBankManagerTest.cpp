// The piggy bank's rules: the labels and fills at the marks, the coins a grade brings, banking the
// staged coins, emptying, the stored count, and the state the game answers.
#include "metagame/PiggyBankManager.h"

#include <gtest/gtest.h>

#include "engine/storage/Preferences.h"
#include "support/Services.h"

namespace {

// Sets the bank's count directly and reads back its labels, fills, gains and stored keys. The
// staged coins and the forced state are static and outlive a test, so the destructor resets both.
// The count is not reset there; tests that depend on it set it themselves or begin by checking
// that its key is absent.
class PiggyBankManagerTest : public support::ServicesTest {
  protected:
    ~PiggyBankManagerTest() override {
        PiggyBankManager::CollectCount = 0;
        PiggyBankManager::SetStateForTests(std::nullopt);
    }
};

TEST_F(PiggyBankManagerTest, LabelsAndFillsFollowTheNextMark) {
    struct Case {
        int coins;
        const char* label;
        float fill;
    };
    // The fill is measured from zero, not from the last mark, so it falls on reaching 600: 599/600
    // is nearly full, 600/900 is two thirds.
    const Case cases[] = {{0, "0/600", 0.f},         {450, "450/600", 0.75f}, {599, "599/600", 599.f / 600.f},
                          {600, "600/900", 0.6667f}, {720, "720/900", 0.8f},  {899, "899/900", 899.f / 900.f},
                          {900, "Full", 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        PiggyBankManager::TotalCount(c.coins);
        EXPECT_EQ(PiggyBankManager::ProgressLabel(), c.label);
        EXPECT_NEAR(PiggyBankManager::ProgressPercent(), c.fill, 1e-4);
    }
}

TEST_F(PiggyBankManagerTest, AGradeBringsItsStarsCoinsNeverPastAFullBank) {
    struct Case {
        int coins, grade, gain;
    };
    // The gain is cut to the room left below 900: grade 3 brings 60, but at 880 only 20. At 950 it
    // is 0, not negative. Grade 7 counts as 3, and at 870 its 60 become 30.
    const Case cases[] = {{0, 0, 0},   {0, 1, 10},  {0, 2, 30}, {0, 3, 60}, {880, 3, 20}, {880, 1, 10},
                          {900, 3, 0}, {950, 1, 0}, {0, -1, 0}, {0, 4, 60},  // above three: three
                          {870, 7, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, grade " << c.grade);
        PiggyBankManager::TotalCount(c.coins);
        EXPECT_EQ(PiggyBankManager::GetCoinFromGrade(c.grade), c.gain);
    }
}

TEST_F(PiggyBankManagerTest, TheCountIsCreatedAtFirstReadAndEveryChangeIsStored) {
    // Must come before the first read, because reading the count creates the key.
    EXPECT_FALSE(engine::Preferences::HasKey("PIGGYBANK.COUNT"));
    EXPECT_EQ(PiggyBankManager::TotalCount(), 0);
    EXPECT_TRUE(engine::Preferences::HasKey("PIGGYBANK.COUNT")) << "created as 0 when first read";

    PiggyBankManager::TotalCount(550);
    PiggyBankManager::CollectCount = 60;
    // Adds the staged 60 to 550 and clears the stage, so a repeated call cannot bank the same
    // coins twice.
    PiggyBankManager::IncreaseCollectCount();
    EXPECT_EQ(PiggyBankManager::CollectCount, 0);
    EXPECT_EQ(engine::Preferences::GetInt("PIGGYBANK.COUNT"), 610);
    PiggyBankManager::IncreaseCollectCount();  // nothing staged: nothing changes
    EXPECT_EQ(PiggyBankManager::TotalCount(), 610);

    PiggyBankManager::Init();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::Preferences::GetInt("PIGGYBANK.COUNT", -1), 0);
    EXPECT_FALSE(engine::Preferences::HasKey("PIGGYBANK.IS_UNLOCK"));
    PiggyBankManager::UnLock();
    EXPECT_EQ(engine::Preferences::GetInt("PIGGYBANK.IS_UNLOCK"), 1);
}

TEST_F(PiggyBankManagerTest, TheGameAnswersLockAndOnlyTestsOpenTheBank) {
    EXPECT_EQ(PiggyBankManager::State(), PiggyBankManager::STATE::LOCK);
    // Neither the stored unlock nor a count past the first mark changes the state.
    PiggyBankManager::UnLock();
    PiggyBankManager::TotalCount(800);
    EXPECT_EQ(PiggyBankManager::State(), PiggyBankManager::STATE::LOCK)
        << "nothing in the game switches it on";
    PiggyBankManager::SetStateForTests(PiggyBankManager::STATE::OPENED);
    EXPECT_EQ(PiggyBankManager::State(), PiggyBankManager::STATE::OPENED);
    // An empty value removes the override and brings back the game's own answer.
    PiggyBankManager::SetStateForTests(std::nullopt);
    EXPECT_EQ(PiggyBankManager::State(), PiggyBankManager::STATE::LOCK);
}

}  // namespace
