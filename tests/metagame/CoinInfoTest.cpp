// The coin counter: the balance as text, the gap before a booked gain, and the counting flight
// that lands a gain coin by coin, timed frame by frame on the fixed clock.
#include "metagame/CoinInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "metagame/InventoryItem.h"
#include "metagame/Wallet.h"
#include "modules/pool/LSPool.h"
#include "support/Services.h"

namespace {

using Larkspire::Wallet;

// The counter is put together by hand, with the parts it needs as children of one root, and the
// wallet's coin item is written directly. Tests activate the root and step frames when they need
// the counter to run, and read the result from its text, the audio record and the pool.
class CoinInfoTest : public support::ServicesTest {
  protected:
    CoinInfoTest() {
        root = engine::GameObject::Create("Coins");
        // The root stays inactive while its parts are attached, so the counter first runs when a
        // test activates it, with its references already set.
        root->SetActive(false);
        info = root->AddComponent<CoinInfo>();
        auto part = [&](const char* name, engine::Vector3 at) {
            auto o = engine::GameObject::Create(name, root.get());
            o->transform().SetPosition(at);
            return engine::Ref<engine::GameObject>(o.get());
        };
        info->coinCount = engine::Ref<engine::Text>(root->AddComponent<engine::Text>());
        info->bg = part("Bg", {0, 0, 0});
        // The icon and the target stand at different places, so a test of Dest can tell which of
        // the two it returns.
        info->coinIcon = part("Icon", {3, 4, 0});
        info->coinPosition = part("Target", {2, 5, 0});
        info->coinContainer = part("Flying", {0, 0, 0});
        SetCoins(1000);
    }
    // The pool is shared through static calls, so coins taken by one test are cleared before the
    // next counts its own.
    ~CoinInfoTest() override { LSPool::Clear(); }

    // This changes the stored count and nothing else, so the counter's text stays old until it is
    // refreshed.
    static void SetCoins(int count) { Wallet::current()->Get("coin")->count = count; }
    std::string Shown() const { return info->coinCount.get_if()->text; }
    int Played(const std::string& clip) {
        int n = 0;
        for (auto& e : Engine().System<engine::AudioSystem>().record())
            if (e.kind == engine::AudioEvent::Kind::Play && e.clip == clip) ++n;
        return n;
    }
    std::vector<engine::GameObject*> Flying() { return LSPool::GetUsingItems(CoinInfo::COIN_ITEM); }

    engine::Ref<engine::GameObject> root;
    CoinInfo* info = nullptr;
};

TEST_F(CoinInfoTest, ShowsTheBalanceWhenItFirstRunsAndOnEveryRefresh) {
    root->SetActive(true);
    EXPECT_EQ(Shown(), "") << "not before its first frame";
    Frames(1);
    EXPECT_EQ(Shown(), "1000");
    struct Case {
        int balance;
        const char* shown;
    };
    // Both -1 and kInfinite stand for an endless balance and are shown as the infinity sign.
    for (const Case& c : {Case{0, "0"}, Case{1234567, "1234567"}, Case{-1, "\u221E"},
                          Case{Larkspire::InventoryItem::kInfinite, "\u221E"}}) {
        // The previous text must survive a whole frame after the balance changes. The step from 0
        // to 1234567 still shows "0" until Refresh is called.
        const std::string before = Shown();
        SetCoins(c.balance);
        Frames(1);
        EXPECT_EQ(Shown(), before) << "it does not follow the wallet by itself";
        info->Refresh();
        EXPECT_EQ(Shown(), c.shown) << c.balance;
    }
    EXPECT_EQ(info->Dest(), (engine::Vector3{3, 4, 0})) << "the icon's world position";
}

TEST_F(CoinInfoTest, TheGapIsTheBalanceBeforeABookedGain) {
    struct Case {
        int balance, gain;
        const char* shown;
    };
    // The gain is already part of the balance, so the text shows the difference: 80 with a gain of
    // 50 gives 30. An endless balance has no gap and keeps its sign.
    for (const Case& c : {Case{50, 50, "0"}, Case{80, 50, "30"}, Case{-1, 50, "\u221E"}}) {
        SetCoins(c.balance);
        info->StartCoinGap(c.gain);
        EXPECT_EQ(Shown(), c.shown) << c.balance;
    }
}

// 100 coins in 6: the number starts 100 short, jumps by 16 plus the remainder at the first landing
// and by 16 at each further one; coin k leaves at 0.1 k s and lands 1 s later.
TEST_F(CoinInfoTest, TheFlightCountsUpCoinByCoinAndEndsOnTheBalance) {
    root->SetActive(true);
    Frames(1);
    bool called = false;
    const engine::Vector3 start{-4, -6, 0};
    // The wallet holds 1000 throughout, the 100 coins included. The flight only moves the text
    // from 900 up to that balance.
    info->MoveToMyCoin(start, 6, 100, [&] { called = true; });
    EXPECT_EQ(Shown(), "900");
    EXPECT_EQ(Flying().size(), 6u);
    EXPECT_EQ(Played("piggybank_full"), 1);
    // Counts the coins in use that have not yet left the start point, with a small tolerance for
    // float positions.
    auto atStart = [&] {
        int n = 0;
        for (auto* coin : Flying()) {
            const engine::Vector3 p = coin->transform().position();
            if (std::abs(p.x - start.x) < 1e-4f && std::abs(p.y - start.y) < 1e-4f) ++n;
        }
        return n;
    };
    std::vector<std::string> shown{Shown()};
    std::vector<int> landedAt;
    float minBounce = 1;
    // At 60 frames a second, 110 frames are about 1.8 s, which leaves time for the last landing at
    // 1.5 s and its bounce.
    for (int f = 1; f <= 110; ++f) {
        Frames(1);
        // Frame 27 is 0.45 s: the fifth coin left at 0.4 s and the sixth is due at 0.5 s. By frame
        // 33, at 0.55 s, none may be left behind.
        if (f == 27) {
            EXPECT_EQ(atStart(), 1) << "the sixth coin waits until 0.5 s";
        }
        if (f == 33) {
            EXPECT_EQ(atStart(), 0);
        }
        // A bounce lasts only a few frames, so the smallest scale is gathered over the whole
        // flight.
        minBounce = std::min(minBounce, info->bg.get_if()->transform().localScale().x);
        if (Shown() != shown.back()) {
            shown.push_back(Shown());
            landedAt.push_back(f);
        }
        // The last landing is due at frame 90. Stopping this check two frames earlier allows for
        // the same tolerance as the landing times below.
        if (f < 88) {
            EXPECT_FALSE(called) << f;
        }
    }
    // 100 divided by 6 is 16 with 4 left over, so the first landing adds 20 and the five others 16
    // each, which makes 80 and ends exactly on 1000.
    EXPECT_EQ(shown, (std::vector<std::string>{"900", "920", "936", "952", "968", "984", "1000"}));
    ASSERT_EQ(landedAt.size(), 6u);
    EXPECT_NEAR(landedAt.front(), 60, 2) << "the first lands at 1 s";
    EXPECT_NEAR(landedAt.back(), 90, 2) << "the sixth at 1.5 s";
    EXPECT_TRUE(called);
    EXPECT_EQ(Played("piggybank_collect"), 6);
    EXPECT_TRUE(Flying().empty()) << "every coin back in the pool";
    EXPECT_LT(minBounce, 0.99f) << "each landing bounces the background";
    EXPECT_FLOAT_EQ(info->bg.get_if()->transform().localScale().x, 1.f);
}

TEST_F(CoinInfoTest, AFlightOfNoCoinsStillLandsOne) {
    root->SetActive(true);
    Frames(1);
    // A count of 0 is treated as one coin, which carries the whole 40 in a single landing.
    info->MoveToMyCoin({0, 0, 0}, 0, 40);
    EXPECT_EQ(Shown(), "960");
    EXPECT_EQ(Flying().size(), 1u);
    Frames(65);
    EXPECT_EQ(Shown(), "1000");
    EXPECT_EQ(Played("piggybank_collect"), 1);
}

TEST_F(CoinInfoTest, ACounterDestroyedMidFlightIsLeftAlone) {
    root->SetActive(true);
    Frames(1);
    bool called = false;
    info->MoveToMyCoin({0, 0, 0}, 3, 30, [&] { called = true; });
    // After 30 frames, or 0.5 s, no coin has landed yet. The 120 frames that follow run past the
    // time when all three would have, so a flight still alive would play its sound or call back.
    Frames(30);
    engine::GameObject::Destroy(root.get());
    Frames(120);
    EXPECT_FALSE(called) << "the flight went with its counter";
    EXPECT_EQ(Played("piggybank_collect"), 0);
}

TEST_F(CoinInfoTest, ABounceCutShortEndsAtFullSize) {
    root->SetActive(true);
    Frames(1);
    info->GainEffect();
    Frames(4);
    EXPECT_LT(info->bg.get_if()->transform().localScale().x, 1.f);
    // The second bounce starts while the background is shrunk. If it took that smaller scale as
    // its resting size, the background would end below 1.
    info->GainEffect();  // the running one completes first
    Frames(20);
    EXPECT_FLOAT_EQ(info->bg.get_if()->transform().localScale().x, 1.f);
}

}  // namespace
