// The wallet: its counting rules (one table over operations, held counts and source words), its
// saved form under "wallet_inventory", and the facade without a wallet.
#include "metagame/Wallet.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/Preferences.h"
#include "metagame/HeartSystem.h"
#include "metagame/TillboxContext.h"
#include "metagame/WalletInstance.h"
#include "platform/Debugger.h"
#include "platform/ZeltHelper.h"
#include "support/ItemLogger.h"
#include "support/Services.h"

namespace {

using Larkspire::InventoryItem;
using Larkspire::ShopItem;
using Larkspire::Wallet;
using Larkspire::WalletInstance;
// The largest int marks an infinite count. A negative count such as -1 is treated as infinite too,
// and both forms appear in the tables below.
constexpr int kMax = InventoryItem::kInfinite;

// "gem" is consumable and starts at 4; "pkg" is a non-consumable marker starting at 0; "life"
// starts infinite in the catalogue.
const char* kCatalogue = R"({
  "inventoryItems": [
    {"id": "gem", "name": "Gems", "count": 4, "consumable": true},
    {"id": "life", "name": "Lives", "count": -1, "consumable": true},
    {"id": "pkg", "name": "Marker", "count": 0, "consumable": false}
  ]
})";

// Gives each test a loaded wallet over the small catalogue and captures its two kinds of output:
// event-log lines in records and item-changed events in changes.
class WalletTest : public support::ServicesTest {
  protected:
    WalletTest() {
        ZeltHelper::Reset();
        // The factory is set after Reset, which would otherwise discard it, and before the wallet
        // exists, so that its changes are logged into records.
        ZeltHelper::CreateInstance() = [this] { return std::make_unique<support::ItemLogger>(&records); };
        MakeCatalogueWallet();
        // Subscribed after the first wallet is built, so changes starts empty. The callback reads
        // item->id without a null check, so an event with a null item must not get this far.
        subscription = Wallet::itemChangedCallback().Subscribe(
            [this](const InventoryItem* item, int change) { changes.emplace_back(item->id, change); });
    }

    // Builds a new context, whose wallet loads whatever is stored under wallet_inventory at that
    // moment. Tests that prepare stored text must write it first.
    void MakeCatalogueWallet() { MakeStoreContext(engine::json::Json::parse(kCatalogue)); }
    WalletInstance& W() { return *Wallet::current(); }
    TillboxContext& Context() { return *TillboxContext::Instance(); }
    // Writes the count directly, with no event, record or clamping, which lets a test set up -1 or
    // kMax. The item must already be held, because the result of Get is dereferenced.
    void Set(const std::string& id, int count) { W().Get(id)->count = count; }
    // Builds a catalogue entry with one reward, to reach the overloads that take a ShopItem. A
    // count of -1 makes it an infinite package.
    static ShopItem Entry(const std::string& itemId, int count) {
        return ShopItem{.id = "entry", .rewards = {{itemId, count}}};
    }
    // Called between setup and the step under test, so that the checks see only what that step
    // produced.
    void Forget() {
        records.clear();
        changes.clear();
        Log().Clear();
    }

    std::vector<std::string> records;
    std::vector<std::pair<std::string, int>> changes;
    // Declared last and therefore destroyed first, while the changes vector that its callback
    // writes to still exists.
    engine::Subscription subscription;
};

TEST_F(WalletTest, NewWalletHoldsTheConsumableCatalogueItemsInOrder) {
    const auto* items = Wallet::inventory();
    ASSERT_NE(items, nullptr);
    // pkg is missing because a non-consumable enters the wallet only when it is gained or loaded,
    // not from its catalogue entry.
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].id, "gem");
    EXPECT_EQ((*items)[0].name, "Gems");
    EXPECT_EQ((*items)[0].count, 4);
    EXPECT_EQ((*items)[1].id, "life");
    EXPECT_EQ((*items)[1].count, kMax) << "a negative starting count becomes 2147483647";
    EXPECT_TRUE(Log().Contains(engine::LogType::Warning, "Error loading wallet_inventory")) << "first start";
    EXPECT_TRUE(Wallet::Save());
    // The saved form is a flat array in which ids and counts alternate, in inventory order.
    EXPECT_EQ(engine::Preferences::GetString("wallet_inventory"), "[\"gem\",4,\"life\",2147483647]");
}

// One change of one held count: the state, the operation, the count after, the event's change
// (none when no event) and the event-log record (empty when none).
enum class Op { GainId, GainEntry, Use, Refund };
// Minus1 and Max are the two infinite forms. Missing and NonConsumable both concern pkg, first
// absent from the wallet and then held once.
enum class Held { Finite, Zero, Minus1, Max, Missing, NonConsumable };
struct ChangeCase {
    Op op;
    Held held;
    std::string where;
    int count;  // after
    // Can differ from what happened to the count: a gain on an infinite item still reports 2, and
    // a refund at 0 still reports -2. Use on an infinite item raises no event.
    std::optional<int> change;
    std::string record;
    // Gain and Refund give no answer, so their rows keep the default, which matches the initial
    // value of the local in the loop.
    bool used = true;  // Use's answer
};

std::string Name(Op op) {
    // Indexed by the value of Op, so the order here must follow the enum.
    const char* names[] = {"GainId", "GainEntry", "Use", "Refund"};
    return names[static_cast<int>(op)];
}

// The amount is 2 in every row. A finite gem starts at 7, giving 9 after a gain and 5 after a use.
// pkg starts at 1, so using 2 stops at 0 and still succeeds, while a count of 0 refuses the use. A
// record lists the verb, id, amount, count after, source word and unit price.
TEST_F(WalletTest, ChangesFollowTheRulesForEveryHeldCountAndSourceWord) {
    const std::vector<ChangeCase> cases = {
        // Held counts, with an ordinary source word.
        {Op::GainId, Held::Finite, "quest", 9, 2, "Earn gem 2 9 quest 0"},
        {Op::GainId, Held::Zero, "quest", 2, 2, "Earn gem 2 2 quest 0"},
        {Op::GainId, Held::Minus1, "quest", -1, 2, "Earn gem 2 -1 quest 0"},
        {Op::GainId, Held::Max, "quest", kMax, 2, "Earn gem 2 2147483647 quest 0"},
        {Op::GainId, Held::Missing, "quest", 2, 2, "Earn pkg 2 2 quest 0"},
        {Op::GainId, Held::NonConsumable, "quest", 3, 2, "Earn pkg 2 3 quest 0"},
        {Op::GainEntry, Held::Finite, "quest", 9, 2, "Earn gem 2 9 quest 0"},
        {Op::GainEntry, Held::Zero, "quest", 2, 2, "Earn gem 2 2 quest 0"},
        {Op::GainEntry, Held::Minus1, "quest", -1, 2, "Earn gem 2 -1 quest 0"},
        {Op::GainEntry, Held::Max, "quest", kMax, 2, "Earn gem 2 2147483647 quest 0"},
        {Op::GainEntry, Held::Missing, "quest", 2, 2, "Earn pkg 2 2 quest 0"},
        {Op::GainEntry, Held::NonConsumable, "quest", 3, 2, "Earn pkg 2 3 quest 0"},
        {Op::Use, Held::Finite, "quest", 5, -2, "Use gem 2 5 quest 0"},
        {Op::Use, Held::Zero, "quest", 0, std::nullopt, "", false},
        {Op::Use, Held::Minus1, "quest", -1, std::nullopt, ""},
        {Op::Use, Held::Max, "quest", kMax, std::nullopt, ""},
        {Op::Use, Held::Missing, "quest", 0, std::nullopt, "", false},
        {Op::Use, Held::NonConsumable, "quest", 0, -2, "Use pkg 2 0 quest 0"},
        {Op::Refund, Held::Finite, "", 5, -2, ""},
        {Op::Refund, Held::Zero, "", 0, -2, ""},
        {Op::Refund, Held::Minus1, "", -1, -2, ""},
        {Op::Refund, Held::Max, "", kMax, -2, ""},
        {Op::Refund, Held::Missing, "", 0, std::nullopt, ""},
        {Op::Refund, Held::NonConsumable, "", 0, -2, ""},
        // Source words on a finite count: "iap" buys, "restore" writes nothing, "recovery" buys
        // a catalogue entry but earns an item id.
        {Op::GainId, Held::Finite, "iap", 9, 2, "Buy gem 2 9 iap 0"},
        {Op::GainId, Held::Finite, "restore", 9, 2, ""},
        {Op::GainId, Held::Finite, "recovery", 9, 2, "Earn gem 2 9 recovery 0"},
        {Op::GainEntry, Held::Finite, "iap", 9, 2, "Buy gem 2 9 iap 0"},
        {Op::GainEntry, Held::Finite, "restore", 9, 2, ""},
        {Op::GainEntry, Held::Finite, "recovery", 9, 2, "Buy gem 2 9 recovery 0"},
        {Op::Use, Held::Finite, "iap", 5, -2, "Use gem 2 5 iap 0"},
        {Op::Use, Held::Finite, "restore", 5, -2, "Use gem 2 5 restore 0"},
        {Op::Use, Held::Finite, "recovery", 5, -2, "Use gem 2 5 recovery 0"},
    };
    for (const ChangeCase& c : cases) {
        // A new wallet always holds gem, so only pkg can stand for an item that is missing.
        const std::string id = c.held == Held::Missing || c.held == Held::NonConsumable ? std::string("pkg")
                                                                                        : std::string("gem");
        SCOPED_TRACE(Name(c.op) + " held " + std::to_string(static_cast<int>(c.held)) + " where " + c.where);
        // The new wallet must not carry pkg over from a NonConsumable row, or the next Missing row
        // would find it held.
        MakeCatalogueWallet();
        switch (c.held) {
            case Held::Finite:
                Set("gem", 7);
                break;
            case Held::Zero:
                Set("gem", 0);
                break;
            case Held::Minus1:
                Set("gem", -1);
                break;
            case Held::Max:
                Set("gem", kMax);
                break;
            case Held::Missing:
                break;
            case Held::NonConsumable:
                // Gained through the facade because the new wallet has no pkg for Set to write to.
                Wallet::Gain("pkg", 1, "quest");
                break;
        }
        // Drops the event and record of the pkg gain above, which would otherwise be counted with
        // the operation under test.
        Forget();
        bool used = true;
        switch (c.op) {
            case Op::GainId:
                Wallet::Gain(id, 2, c.where);
                break;
            case Op::GainEntry:
                Wallet::Gain(Entry(id, 2), c.where);
                break;
            case Op::Use:
                used = Wallet::Use(id, 2, c.where);
                break;
            case Op::Refund:
                Wallet::Refund(Entry(id, 2));
                break;
        }
        EXPECT_EQ(Wallet::GetItemCount(id), c.count);
        EXPECT_EQ(used, c.used);
        std::vector<std::pair<std::string, int>> expected;
        if (c.change) expected.emplace_back(id, *c.change);
        EXPECT_EQ(changes, expected);
        EXPECT_EQ(records,
                  c.record.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.record});
        // Spending with the source word iap is reported in the log but still carried out, as its
        // row in the table shows.
        EXPECT_EQ(Log().ContainsSubstring("WalletInstance.Use_where_is_iap!!"),
                  c.op == Op::Use && c.where == "iap");
    }
}

// 0.125 and 0.375 are exact in binary, so they are true halves: 12.5 cents goes to 12 and 37.5 to
// 38, each to the even neighbour. 4.999 is 499.9 cents, which becomes 500 and is printed as 5.
TEST_F(WalletTest, UnitPricesAreLoggedInCentsWithHalvesToEven) {
    Wallet::Gain("gem", 1, "quest", 0.125f);
    Wallet::Gain(Entry("gem", 1), "iap", 0.375f);
    Wallet::Use("gem", 1, "quest", 4.999f);
    const std::vector<std::string> expected = {"Earn gem 1 5 quest 0.12", "Buy gem 1 6 iap 0.38",
                                               "Use gem 1 5 quest 5"};
    EXPECT_EQ(records, expected);
}

// Finite arithmetic has to stay between 0 and kMaxFinite, because a result below 0 or equal to
// kMax would be read as infinite.
TEST_F(WalletTest, CountsSaturateInsteadOfWrappingOrTurningInfinite) {
    Set("gem", kMax - 10);  // 2147483637: finite
    // The plain sum, 2147483637 + 1000, does not fit in an int.
    Wallet::Gain("gem", 1000);
    EXPECT_EQ(Wallet::GetItemCount("gem"), InventoryItem::kMaxFinite) << "not 2147483647, not negative";
    Wallet::Gain(Entry("gem", kMax - 1), "quest");
    EXPECT_EQ(Wallet::GetItemCount("gem"), InventoryItem::kMaxFinite);
    // The smallest int, written as a subtraction because 2147483648 is not an int literal.
    // Negating it would overflow.
    Wallet::Gain("gem", -2147483647 - 1);
    EXPECT_EQ(Wallet::GetItemCount("gem"), 0) << "a negative gain stops at 0";
    Set("gem", 3);
    // Using a negative amount adds to the count: 3 minus the smallest int would be 2147483651, so
    // it is held at the finite limit.
    EXPECT_TRUE(Wallet::Use("gem", -2147483647 - 1));
    EXPECT_EQ(Wallet::GetItemCount("gem"), InventoryItem::kMaxFinite) << "a negative use cannot wrap";
    // Asking for more than is held succeeds and empties the item.
    EXPECT_TRUE(Wallet::Use("gem", kMax));
    EXPECT_EQ(Wallet::GetItemCount("gem"), 0);
    // Only an entry's reward can be an infinite package. In the overload that takes an id, a
    // negative count is a plain decrease, as the gain above that stops at 0 shows.
    Wallet::Gain(Entry("gem", -1), "quest");
    EXPECT_EQ(Wallet::GetItemCount("gem"), -1) << "an infinite package makes the item infinite";
    records.clear();
    Wallet::Gain(Entry("gem", 10), "quest");
    EXPECT_EQ(Wallet::GetItemCount("gem"), -1);
    EXPECT_EQ(records.back(), "Earn gem 10 -1 quest 0");
    Wallet::Gain("life", -5);
    EXPECT_EQ(Wallet::GetItemCount("life"), kMax) << "an infinite item stays";
    Set("gem", 5);
    // kMax as a count argument is an ordinary large number, so 5 plus kMax ends at the finite
    // limit and not at infinity.
    Wallet::Gain("gem", kMax);
    EXPECT_EQ(Wallet::GetItemCount("gem"), InventoryItem::kMaxFinite)
        << "a count argument never makes infinite";
}

// An infinite package cannot be subtracted, so its refund puts back the starting count from the
// catalogue, which is 4 for gem.
TEST_F(WalletTest, RefundOfAnInfinitePackageRestoresTheCatalogueCount) {
    Wallet::Gain(Entry("gem", -1), "quest");
    Wallet::Refund(Entry("gem", -1));
    EXPECT_EQ(Wallet::GetItemCount("gem"), 4);
    Wallet::Refund(Entry("life", -1));
    // A new wallet turns the catalogue's -1 into kMax, but the refund copies it unchanged. Both
    // mean infinite, so code that tests for infinity must accept either.
    EXPECT_EQ(Wallet::GetItemCount("life"), -1) << "the catalogue's raw starting count";
    EXPECT_TRUE(Log().Contains(engine::LogType::Log, "wallet.Refund : entry"));
}

TEST_F(WalletTest, GainOfAnIdOutsideTheCatalogueAssertsAndStillCounts) {
    // An id that the catalogue lacks is reported but not refused, so the item is held and counted.
    // Use is stricter: an item that is not held gives false and an error.
    Wallet::Gain("ruby", 3, "push");
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_Inventory_Item_Not_Found_:_ruby"));
    EXPECT_EQ(Wallet::GetItemCount("ruby"), 3);
    EXPECT_TRUE(Log().Contains(engine::LogType::Log, "wallet.Gain : ruby  count:3"));
    EXPECT_FALSE(Wallet::Use("nothing", 1));
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "Wallet Error : Use of non-existing item [nothing]"));
}

// Stored text -> counts of gem, life, pkg after Load, and the warning expected.
struct LoadCase {
    const char* name;
    // nullopt means that the key is absent, which is different from stored text that cannot be
    // read.
    std::optional<std::string> stored;
    int gem, life, pkg;  // pkg: -100 when the wallet has no such item
    std::string warning;
    // Shows what loading leaves for good: a dropped pair such as ruby is gone from the next save,
    // and items without a stored pair are written with their catalogue counts.
    std::string saved;  // the next save
};

// Text that is not a JSON array leaves the catalogue counts in place. Inside an array each pair
// stands alone: 1.5, 4294967296 and the string "7" are rejected, 12.0 is accepted as 12, and a
// last id without a count is ignored with no warning.
TEST_F(WalletTest, LoadReadsPairsAndDropsWhatItCannotPlace) {
    const std::vector<LoadCase> cases = {
        {"absent", std::nullopt, 4, kMax, -100, "Error loading wallet_inventory",
         R"(["gem",4,"life",2147483647])"},
        {"not an array", R"({"gem":9})", 4, kMax, -100, "Error loading wallet_inventory",
         R"(["gem",4,"life",2147483647])"},
        {"not JSON", "[\"gem\",", 4, kMax, -100, "Error loading wallet_inventory",
         R"(["gem",4,"life",2147483647])"},
        {"odd length", R"(["gem",9,"life"])", 9, kMax, -100, "", R"(["gem",9,"life",2147483647])"},
        {"unknown id", R"(["ruby",3,"gem",9])", 9, kMax, -100, "Wallet.Load ItemID Not Found : ruby",
         R"(["gem",9,"life",2147483647])"},
        {"not an integer", R"(["gem",1.5])", 4, kMax, -100, "Wallet.Load ItemID Not Found : gem",
         R"(["gem",4,"life",2147483647])"},
        {"beyond 32 bits", R"(["gem",4294967296,"life","7"])", 4, kMax, -100,
         "Wallet.Load ItemID Not Found : life", R"(["gem",4,"life",2147483647])"},
        {"a whole number in float form", R"(["gem",12.0])", 12, kMax, -100, "",
         R"(["gem",12,"life",2147483647])"},
        {"id not a string", R"([7,3,"gem",9])", 9, kMax, -100,
         "Wallet.Load ItemID Not Found : ", R"(["gem",9,"life",2147483647])"},
        {"-1 stays infinite", R"(["gem",-1,"life",3])", -1, 3, -100, "", R"(["gem",-1,"life",3])"},
        {"non-consumable appended", R"(["pkg",1,"gem",2])", 2, kMax, 1, "",
         R"(["gem",2,"life",2147483647,"pkg",1])"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The save at the end of the previous row wrote this key, so it has to go before the
        // absent row or a new text can be tried.
        engine::Preferences::DeleteKey("wallet_inventory");
        if (c.stored) engine::Preferences::SetString("wallet_inventory", *c.stored);
        int done = 0;
        // Subscribed before the wallet is rebuilt, because loading takes place during that call.
        // The subscription lasts for one row.
        auto loaded = Wallet::loadingDoneCallback().Subscribe([&] { ++done; });
        Forget();
        MakeCatalogueWallet();
        EXPECT_EQ(done, 1) << "loading-done in every case";
        EXPECT_EQ(Wallet::GetItemCount("gem"), c.gem);
        EXPECT_EQ(Wallet::GetItemCount("life"), c.life);
        const InventoryItem* pkg = Wallet::Get("pkg");
        // GetItemCount gives 0 for a missing item, so the pointer is needed to tell an absent pkg
        // from one held at 0.
        EXPECT_EQ(pkg ? pkg->count : -100, c.pkg);
        if (c.warning.empty()) {
            EXPECT_EQ(Log().Count(engine::LogType::Warning), 0u);
        } else {
            EXPECT_TRUE(Log().Contains(engine::LogType::Warning, c.warning));
        }
        EXPECT_TRUE(Wallet::Save());
        EXPECT_EQ(engine::Preferences::GetString("wallet_inventory"), c.saved);
    }
}

TEST_F(WalletTest, LoadRaisesOneChangePerStoredPair) {
    engine::Preferences::SetString("wallet_inventory", R"(["life",2,"pkg",1])");
    Forget();
    MakeCatalogueWallet();
    // The change carries the loaded count and not a difference: life goes from infinite to 2 and
    // reports 2. gem has no stored pair and so raises nothing.
    const std::vector<std::pair<std::string, int>> expected = {{"life", 2}, {"pkg", 1}};
    EXPECT_EQ(changes, expected);
    EXPECT_TRUE(Wallet::hasNonConsumable());
}

TEST_F(WalletTest, ReplacingTheCurrentWalletSavesTheOldOneAndSaveNeedsALoad) {
    Wallet::Gain("gem", 6);
    // Created directly and not loaded, so it holds only catalogue counts. Its Save must refuse, or
    // those would overwrite the player's stored ones.
    auto fresh = std::make_shared<WalletInstance>(Context());
    EXPECT_FALSE(fresh->Save());
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "Can't Save non initialized Wallet"));
    // Reading is milder than saving: it logs an error but still answers, here with the catalogue's
    // 4.
    EXPECT_EQ(fresh->GetItemCount("gem"), 4);
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "Accessing Unloaded Wallet"));
    // Replacing the current wallet saves the old one first, with gem at 4 + 6 = 10. The Load below
    // can then pick up that 10.
    Wallet::current(fresh);
    EXPECT_EQ(engine::Preferences::GetString("wallet_inventory"), R"(["gem",10,"life",2147483647])");
    EXPECT_FALSE(Wallet::IsValid()) << "not loaded yet";
    fresh->Load();
    EXPECT_TRUE(Wallet::IsValid());
    EXPECT_EQ(Wallet::GetItemCount("gem"), 10);
}

TEST_F(WalletTest, WithoutAWalletEveryCallLogsAndAnswersItsDefault) {
    DropStoreContext();
    Log().Clear();
    // IsValid is the silent way to ask, unlike current(), which is in the list below because it
    // logs when there is no wallet.
    EXPECT_FALSE(Wallet::IsValid());
    EXPECT_EQ(Log().Count(engine::LogType::Error), 0u) << "IsValid logs nothing";
    const std::vector<std::function<void()>> calls = {
        [] { EXPECT_EQ(Wallet::Get("gem"), nullptr); },
        [] { EXPECT_EQ(Wallet::GetItemCount("gem"), 0); },
        [] { Wallet::Gain("gem", 1); },
        [] {
            Wallet::Gain(ShopItem{.id = "x", .rewards = {{"gem", 1}}}, "iap");
        },
        [] { EXPECT_FALSE(Wallet::Use("gem", 1)); },
        [] { Wallet::Refund(ShopItem{.id = "x"}); },
        [] { EXPECT_FALSE(Wallet::Save()); },
        [] { EXPECT_EQ(Wallet::inventory(), nullptr); },
        [] { EXPECT_FALSE(Wallet::hasNonConsumable()); },
        [] { Wallet::MigrationFromBalanceToInventory("gem"); },
        [] { EXPECT_EQ(Wallet::current(), nullptr); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        Log().Clear();
        calls[i]();
        // Compares the whole list of errors, so a call that logs the message twice, or adds
        // another error, fails as well.
        EXPECT_EQ(Log().Messages(engine::LogType::Error), std::vector<std::string>{"Wallet.current is null"})
            << "call " << i;
    }
    int raised = 0;
    auto s = Wallet::loadingDoneCallback().Subscribe([&] { ++raised; });
    Wallet::FireLoadingDoneEvent();
    // Without a wallet the event must stop before the subscribers. The fixture's callback would
    // dereference this null item.
    Wallet::FireItemChangedEvent(nullptr, 1);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(WalletTest, SaveReportsAStoreThatCannotWrite) {
    // Keeps the in-memory behaviour and fails only the final write, so the wallet loads normally
    // and the failure shows up in Save.
    class FailingPreferences : public engine::MemoryPreferences {
      public:
        bool Save() override { return false; }
    };
    engine::Preferences::Install(std::make_unique<FailingPreferences>());
    MakeCatalogueWallet();
    EXPECT_FALSE(Wallet::Save());
}

TEST_F(WalletTest, MigrationMovesTheOldBalanceOnlyIntoAnEmptyItem) {
    // The switch is global, so it is turned off again at the end for the sake of later tests.
    Larkspire::Diagnostics::Debugger::EnableLocalLog(true);  // its notes are Debugger::Log lines
    engine::Preferences::SetInt("wallet_balance", 70);
    // gem starts at 4 and migration fills only an item at 0, so without this line the balance
    // would not move.
    Set("gem", 0);
    Wallet::MigrationFromBalanceToInventory("gem");
    EXPECT_EQ(Wallet::GetItemCount("gem"), 70);
    // The second call finds 70 already held and must not add the old balance again, which would
    // make 140.
    Wallet::MigrationFromBalanceToInventory("gem");
    EXPECT_EQ(Wallet::GetItemCount("gem"), 70);
    EXPECT_TRUE(Log().ContainsSubstring("Already exist _ now count is : 70"));
    // pkg is not held by this wallet, so there is nothing to migrate into and the assertion text
    // is logged.
    Wallet::MigrationFromBalanceToInventory("pkg");
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_MigrationFromBalanceToInventory_:_you_must_prepare"));
    Larkspire::Diagnostics::Debugger::EnableLocalLog(false);
}

TEST_F(WalletTest, PauseSavesTheWalletAndResumeDoesNot) {
    Wallet::Gain("gem", 1);
    Context().OnApplicationPause(false);
    // Also shows that Gain alone does not write the wallet to storage.
    EXPECT_FALSE(engine::Preferences::HasKey("wallet_inventory"));
    Context().OnApplicationPause(true);
    EXPECT_EQ(engine::Preferences::GetString("wallet_inventory"), R"(["gem",5,"life",2147483647])");
    Wallet::Gain("gem", 1);
    Context().OnApplicationQuit();
    EXPECT_EQ(engine::Preferences::GetString("wallet_inventory"), R"(["gem",6,"life",2147483647])");
}

TEST_F(WalletTest, LivesAreSpentAndRefilledUpToFiveOnTheShippedCatalogue) {
    MakeStoreContext();
    HeartSystem& hearts = *HeartSystem::Instance();
    EXPECT_EQ(Wallet::GetItemCount("heart"), 5);
    hearts.AddHeart(3, "ads");
    EXPECT_EQ(Wallet::GetItemCount("heart"), 5) << "full: nothing added";
    hearts.UseHeart();
    hearts.UseHeart();
    EXPECT_EQ(Wallet::GetItemCount("heart"), 3);
    // 3 + 4 would be 7, so only two hearts are added before the limit of five is reached.
    hearts.AddHeart(4, "ads");
    EXPECT_EQ(Wallet::GetItemCount("heart"), 5);
    // One use more than there are hearts: the sixth finds none left and changes nothing.
    for (int i = 0; i < 6; ++i) hearts.UseHeart();
    EXPECT_EQ(Wallet::GetItemCount("heart"), 0) << "never below none";
    // The rebuilt wallet must read the stored 0. If the changes had not been saved it would start
    // again with the catalogue's 5.
    MakeStoreContext();
    EXPECT_EQ(Wallet::GetItemCount("heart"), 0) << "each change saved";
}

}  // namespace
