#include "metagame/Wallet.h"

#include <gtest/gtest.h>

#include "engine/storage/Preferences.h"
#include "metagame/HeartSystem.h"
#include "metagame/ItemManager.h"
#include "platform/StandIn.h"
#include "support/Services.h"

namespace {

using Larkspire::Wallet;

class WalletTest : public support::ServicesTest {};

TEST_F(WalletTest, NewPlayerStartsFromTheStandInCounts) {
    EXPECT_EQ(Wallet::GetItemCount("heart"), 5);
    EXPECT_EQ(Wallet::GetItemCount("coin"), 500);
    for (const char* id : {"booster_rainbow", "booster_line", "booster_bomb", "hammer", "swipe", "vertical",
                           "horizontal"})
        EXPECT_EQ(Wallet::GetItemCount(id), 3) << id;
    EXPECT_EQ(Wallet::GetItemCount("starter_pkg"), 0);
    EXPECT_EQ(Wallet::Get("starter_pkg"), nullptr);
}

TEST_F(WalletTest, CountsSurviveASaveAndAReload) {
    Wallet::Gain("coin", 25, "push");
    EXPECT_TRUE(Wallet::Use("heart", 2));
    Wallet::Save();
    Wallet::Reset();
    EXPECT_EQ(Wallet::GetItemCount("coin"), 525);
    EXPECT_EQ(Wallet::GetItemCount("heart"), 3);
    EXPECT_FALSE(engine::Preferences::GetString(Wallet::kPreferenceKey).empty());
}

TEST_F(WalletTest, BrokenSaveIsKeptAsideAndThePlayerStartsAfresh) {
    engine::Preferences::SetString(Wallet::kPreferenceKey, "{not json");
    EXPECT_EQ(Wallet::GetItemCount("coin"), 500);
    EXPECT_EQ(engine::Preferences::GetString(std::string(Wallet::kPreferenceKey) + ".broken"), "{not json");
}

TEST_F(WalletTest, UseRefusesUnknownEmptyAndTooMany) {
    EXPECT_FALSE(Wallet::Use("", 1));
    EXPECT_FALSE(Wallet::Use("starter_pkg", 1));
    EXPECT_FALSE(Wallet::Use("heart", 6));
    EXPECT_EQ(Wallet::GetItemCount("heart"), 5);
    EXPECT_EQ(StandIn::CallsOf("Wallet::Use").back(), "Wallet::Use [\"heart\",6,null,0] -> false");
}

TEST_F(WalletTest, EveryChangeRaisesTheItemAndItsChange) {
    std::vector<std::pair<std::string, int>> seen;
    auto sub = Wallet::itemChangedCallback().Subscribe(
        [&](const Larkspire::InventoryItem* item, int change) { seen.emplace_back(item->id, change); });
    Wallet::Gain("adsfree", 1);
    Wallet::Use("coin", 100);
    Wallet::Gain(Larkspire::ShopItem{"starterpack", {{"coin", 300}, {"starter_pkg", 1}}}, "push");
    const std::vector<std::pair<std::string, int>> expected = {
        {"adsfree", 1}, {"coin", -100}, {"coin", 300}, {"starter_pkg", 1}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(ItemManager::HasStarter());
}

TEST_F(WalletTest, LivesAreSpentAndRefilledUpToFive) {
    HeartSystem& hearts = HeartSystem::Instance();
    hearts.AddHeart(3, "ads");
    EXPECT_EQ(Wallet::GetItemCount("heart"), 5) << "full: nothing added";
    hearts.UseHeart();
    hearts.UseHeart();
    EXPECT_EQ(Wallet::GetItemCount("heart"), 3);
    hearts.AddHeart(4, "ads");
    EXPECT_EQ(Wallet::GetItemCount("heart"), 5);
    EXPECT_FALSE(hearts.IsInfinite());
    for (int i = 0; i < 6; ++i) hearts.UseHeart();
    EXPECT_EQ(Wallet::GetItemCount("heart"), 0) << "never below none";
    Wallet::Reset();
    EXPECT_EQ(Wallet::GetItemCount("heart"), 0) << "each change saved";
}

TEST_F(WalletTest, ItemKindsMapToWalletIds) {
    EXPECT_EQ(ItemManager::WalletId(ItemManager::ITEM_TYPE::BOOSTER_LINE), "booster_line");
    EXPECT_EQ(ItemManager::WalletId(ItemManager::ITEM_TYPE::NONE), std::nullopt);
    EXPECT_EQ(ItemManager::LogWord(ItemManager::LogType::DAILY), "attend");
    EXPECT_EQ(ItemManager::LogWord(ItemManager::LogType::NONE), "");
    ItemManager::Gain(ItemManager::ITEM_TYPE::HAMMER, 2, ItemManager::LogType::QUEST);
    EXPECT_TRUE(ItemManager::Use(ItemManager::ITEM_TYPE::HAMMER, 1, ItemManager::LogType::NONE));
    EXPECT_EQ(ItemManager::ItemCount(ItemManager::ITEM_TYPE::HAMMER), 3 + 2 - 1) << "from the start file's 3";
    EXPECT_FALSE(ItemManager::Use(ItemManager::ITEM_TYPE::NONE, 1, ItemManager::LogType::NONE));
}

}  // namespace
