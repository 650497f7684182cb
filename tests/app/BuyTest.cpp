// floe --buy ID: the simulated store's sheet over the first page; Buy grants and records the
// purchase everywhere it belongs, Cancel changes nothing, an unknown id is a usage error.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/SqlitePreferences.h"
#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the binary once with a script that presses the named button of the store sheet. Everything
// it saves lands in the data folder under dir, where the tests read it afterwards.
support::FloeRun Buy(const support::TempDir& dir, const std::string& id, const std::string& press) {
    const fs::path script = dir / "buy.txt";
    std::ofstream(script) << "1 click StoreSheet/" << press << "\n";
    return support::RunFloe(dir.Path(), dir / "data",
                            "--headless --frames 900 --buy " + id + " --script '" + script.string() + "'");
}

TEST(Buy, BuyGrantsTheBundleAndRecordsThePurchase) {
    support::TempDir dir("floe-buy");
    const support::FloeRun run = Buy(dir, "starter", "Buy");
    // Stops the test here on failure, since the checks below read files that only a completed
    // purchase is expected to leave.
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find(R"({"buy":"starter","ok":true})"), std::string::npos) << run.out;

    auto prefs = engine::SqlitePreferences::Open(dir / "data" / "preferences.db");
    const auto wallet = nlohmann::json::parse(prefs->GetString("wallet_inventory", "[]"));
    bool owned = false;
    // The wallet is a flat array of id, count, id, count, so the loop steps by two, and i + 1 <
    // size keeps a last id without a count from being read past the end. In ["coin", 500,
    // "starter_pkg", 1] the match comes at i = 2 and the count is at 3.
    for (size_t i = 0; i + 1 < wallet.size(); i += 2)
        if (wallet[i] == "starter_pkg") owned = wallet[i + 1] == 1;
    EXPECT_TRUE(owned) << wallet.dump();
    // The default of 0 makes a key that was never written fail here.
    EXPECT_EQ(prefs->GetInt("PURCHASE_COUNT_KEY", 0), 1);
    EXPECT_EQ(prefs->GetString("com.larkspire.unknown.isRich", ""), "yes");

    const auto ledger = nlohmann::json::parse(support::ReadAll(dir / "data" / "store.json"));
    // Must hold before the entry at index 0 is read below.
    ASSERT_EQ(ledger["completed"].size(), 1u) << ledger.dump();
    EXPECT_EQ(ledger["completed"][0]["id"], "starter");
    EXPECT_TRUE(ledger["pending"].empty());
    EXPECT_EQ(ledger["receipts"], nlohmann::json::array({"starter"}));
    const auto granted = nlohmann::json::parse(prefs->GetString("Tillbox.GrantedTransactions", "[]"));
    // Ties the two records together: the one transaction marked as granted in the preferences must
    // be the one the ledger lists as completed.
    EXPECT_EQ(granted, nlohmann::json::array({ledger["completed"][0]["transactionId"]}));

    const std::string events = support::ReadAll(dir / "data" / "eventlog.log");
    EXPECT_NE(events.find("\"Tillbox.Buy\""), std::string::npos);
    EXPECT_NE(events.find("\"iap\""), std::string::npos);
    EXPECT_NE(events.find("\"name\":\"Buy\""), std::string::npos) << events;
}

TEST(Buy, CancelGrantsNothingAndAnUnknownIdIsAUsageError) {
    support::TempDir dir("floe-buy-cancel");
    const support::FloeRun run = Buy(dir, "starter", "Cancel");
    // Cancelling is a normal outcome, so the exit code stays 0 and only the printed ok tells it
    // from a purchase.
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find(R"({"buy":"starter","ok":false})"), std::string::npos) << run.out;
    auto prefs = engine::SqlitePreferences::Open(dir / "data" / "preferences.db");
    // Searches the stored text unparsed, so the package id fails the test wherever it appears and
    // whatever its count.
    EXPECT_EQ(prefs->GetString("wallet_inventory", "").find("starter_pkg"), std::string::npos);
    EXPECT_EQ(prefs->GetInt("PURCHASE_COUNT_KEY", 0), 0);
    EXPECT_FALSE(fs::exists(dir / "data" / "store.json")) << "nothing was charged";

    // A fresh folder keeps the unknown id's run apart from what the cancelled one saved.
    support::TempDir other("floe-buy-unknown");
    const support::FloeRun unknown =
        support::RunFloe(other.Path(), other / "data", "--headless --frames 900 --buy nothing_such");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("floe: --buy: the catalogue has no shop item nothing_such"), std::string::npos)
        << unknown.err;
}

}  // namespace
