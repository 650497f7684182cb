// The world-space coin counter: the number with its group separators and font size, the
// three-coin flight of pooled MoveCoin objects and its icon pulse, the scale steps, and the plus
// button whose store popup is registered nowhere.
#include "metagame/Coin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/render/ToolkitSprite.h"
#include "engine/tween/TweenManager.h"
#include "metagame/InventoryItem.h"
#include "metagame/MoveCoin.h"
#include "metagame/Wallet.h"
#include "modules/pool/LSPool.h"
#include "screenfw/director/Scene.h"
#include "support/Services.h"

namespace {

using Larkspire::Wallet;

// A Coin is created under a camera of its own and drawn once with a balance of 1000. The tests
// then drive it by method calls and 60 Hz frames, and watch its text, its icon and the MoveCoin
// objects taken from the pool.
class WorldCoinTest : public support::ServicesTest {
  protected:
    WorldCoinTest() {
        // The scene state is static, so it is reset both before and after each test to keep popups
        // from carrying over.
        OrvModule::SceneDirector::Scene::Reset();
        auto camera = engine::GameObject::Create("Main Camera");
        camera->transform().SetPosition({0, 0, -10});
        cam = camera->AddComponent<engine::Camera>();
        // The gain flight starts from a screen point, so its world start depends on this camera's
        // place and size.
        cam->orthographicSize = 6.4f;
        // The balance must be set before the coin's first frame, because that frame draws the text
        // that the tests start from.
        SetCoins(1000);
        coin = Coin::Create(nullptr, cam);
        coin->transform().SetPosition({2, 5, 0});
        Frames(1);
    }
    ~WorldCoinTest() override {
        LSPool::Clear();
        OrvModule::SceneDirector::Scene::Reset();
    }

    static void SetCoins(int count) { Wallet::current()->Get("coin")->count = count; }
    std::string Shown() const { return coin->coinText->text; }
    float Size() const { return coin->coinText->fontSize; }
    // Lists the coins that the pool counts as in use, whether or not their objects are active.
    std::vector<MoveCoin*> Flying() { return LSPool::GetUsingItems<MoveCoin>(MoveCoin::NAME); }
    // Adding 0.5 rounds to the nearest frame. Without it, a product such as 0.15 times 60 could
    // fall just under 9 and lose a frame.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    float IconScale() const { return coin->coinIcon->transform().localScale().x; }

    engine::Camera* cam = nullptr;
    Coin* coin = nullptr;
};

TEST_F(WorldCoinTest, ShowsTheBalanceWithGroupSeparatorsSizedByItsLength) {
    EXPECT_EQ(Shown(), "1,000") << "drawn when it first runs";
    struct Case {
        int balance;
        const char* shown;
        float size;
    };
    // The size depends on the length of the text, separators included: up to five characters take
    // 5.5, six as in "12,345" take 5.0, seven 4.45 and ten 4.0. The infinity sign is one character
    // and takes the largest size.
    for (const Case& c : {Case{0, "0", 5.5f}, Case{9999, "9,999", 5.5f}, Case{12345, "12,345", 5.0f},
                          Case{100000, "100,000", 4.45f}, Case{12345678, "12,345,678", 4.0f},
                          Case{Larkspire::InventoryItem::kInfinite, "\u221E", 5.5f}}) {
        SCOPED_TRACE(c.balance);
        SetCoins(c.balance);
        Frames(1);
        EXPECT_NE(Shown(), c.shown) << "it does not follow the wallet by itself";
        coin->UpdateCoin(false);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_FLOAT_EQ(Size(), c.size);
    }
    // Eight characters do not occur in a grouped balance of zero or more, which goes from
    // "999,999" to "1,000,000", so that step is checked by passing the text directly.
    EXPECT_FLOAT_EQ(Coin::FontSizeFor("12,345,"), 4.45f);
    EXPECT_FLOAT_EQ(Coin::FontSizeFor("12,345,6"), 4.3f);
}

// Three coins 0.1 s apart from the screen point, each 0.2 s in, 1 s across (fading out from
// 1.1 s), back in the pool at 1.3 s; then the icon pulses and 0.5 s later the number is redrawn.
TEST_F(WorldCoinTest, TheGainFlightLandsThreeCoinsOnThePulsingIcon) {
    // The new balance is in the wallet before the flight starts, so the old text seen during the
    // flight is held back by the counter and not by the wallet.
    SetCoins(1300);
    bool called = false;
    const engine::Vector3 screenStart{100, 200, 0};
    // The same camera turns the screen point into the expected world start. Only x and y are
    // compared with it, as the coin's depth is the fixed kStartZ.
    const engine::Vector3 worldStart = cam->ScreenToWorldPoint(screenStart);
    coin->GainAnimation(screenStart, 0.6f, true, [&] { called = true; });
    ASSERT_EQ(Flying().size(), 1u) << "the first coin leaves at once";
    MoveCoin* first = Flying()[0];
    EXPECT_EQ(&first->gameObject().transform().parent()->gameObject(), &coin->gameObject())
        << "under the icon's parent";
    EXPECT_NEAR(first->transform().position().x, worldStart.x, 1e-4f);
    EXPECT_NEAR(first->transform().position().y, worldStart.y, 1e-4f);
    EXPECT_FLOAT_EQ(first->transform().position().z, MoveCoin::kStartZ);
    EXPECT_FLOAT_EQ(first->transform().localScale().x, 0.6f);
    EXPECT_FLOAT_EQ(first->coin->color().a, 0.f) << "it fades in";
    // The second coin left at 0.1 s and the third is due at 0.2 s. The first is three quarters
    // through its 0.2 s fade, so its alpha is above one half.
    Seconds(0.15);
    EXPECT_EQ(Flying().size(), 2u);
    EXPECT_GT(first->coin->color().a, 0.5f);
    Seconds(0.1);
    EXPECT_EQ(Flying().size(), 3u);
    // The first coin goes back to the pool at 1.3 s, so this is late enough to see it fading at
    // the icon and early enough to still look at it.
    Seconds(1.0);  // 1.25 s: the first fades out over the icon
    const engine::Vector3 icon = coin->coinIcon->transform().position();
    EXPECT_LT(first->coin->color().a, 1.f);
    EXPECT_NEAR(first->transform().position().x, icon.x, 0.05f);
    EXPECT_NEAR(first->transform().position().y, icon.y, 0.05f);
    EXPECT_EQ(Shown(), "1,000") << "not yet redrawn";
    // The third coin leaves at 0.2 s and needs 1.3 s, so the pool has all three back from 1.5 s
    // on, and the pulse starts then.
    Seconds(0.3);  // 1.55 s: all three back
    EXPECT_TRUE(Flying().empty());
    Seconds(0.03);
    EXPECT_GT(IconScale(), 1.05f) << "the pulse's first step";
    Seconds(0.4);  // 1.98 s: the pulse (0.43 s) is over, the settle (0.5 s from its start) not yet
    EXPECT_FLOAT_EQ(IconScale(), 1.f);
    EXPECT_FALSE(called);
    // The settle runs from 1.5 to 2.0 s, so at 2.08 s the number has been redrawn and the callback
    // made.
    Seconds(0.1);
    EXPECT_TRUE(called);
    EXPECT_EQ(Shown(), "1,300");
}

TEST_F(WorldCoinTest, UpdateCoinDuringAFlightTakesTheCoinsAway) {
    bool called = false;
    coin->GainAnimation({300, 300, 0}, 1.f, false, [&] { called = true; });
    // By 0.5 s the three coins have left, and the first is not due back until 1.3 s, so the redraw
    // catches all of them in flight.
    Seconds(0.5);
    ASSERT_EQ(Flying().size(), 3u);
    // The two redraws fall in the same frame. A coin given back by both would raise an assertion
    // in the log.
    coin->UpdateCoin(false);
    coin->UpdateCoin(false);
    for (MoveCoin* c : Flying()) EXPECT_FALSE(c->gameObject().activeSelf()) << "at once";
    EXPECT_FALSE(Log().ContainsSubstring("[ASSERT]"))
        << "a second redraw in the frame gives nothing back twice";
    // The flight would have ended at about 2 s, and 2.5 s have now passed. Hiding the coins must
    // not cut off the callback that a caller may be waiting for.
    Seconds(2);
    EXPECT_TRUE(called) << "the flight still ends";
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(LSPool::Count(MoveCoin::NAME), 3u) << "the same three, given back";
    coin->GainAnimation({300, 300, 0}, 1.f, false);
    // All three coins have left after 0.3 s, so an unchanged pool count means they were reused and
    // no new one was made.
    Seconds(0.3);
    EXPECT_EQ(LSPool::Count(MoveCoin::NAME), 3u) << "and taken again";
}

TEST_F(WorldCoinTest, ScaleStepsStartFromOneAndUnequalListsUseTheShorter) {
    engine::GameObject* icon = coin->coinIcon.get_if();
    // A starting scale of 3 makes the reset to 1 visible, as the steps must not build on whatever
    // scale the object had.
    icon->transform().SetLocalScale(3.f);
    // The first list holds the durations and the second the scales: 0.1 s up to 2, then 0.1 s down
    // to 0.5. The checks at 0.1 s and 0.25 s fall at the end of the first step and after the
    // second.
    auto seq = coin->ScaleUpDown(icon, {0.1f, 0.1f}, {2.f, 0.5f});
    EXPECT_FLOAT_EQ(IconScale(), 1.f) << "from a scale of 1";
    Seconds(0.1);
    EXPECT_NEAR(IconScale(), 2.f, 0.1f);
    Seconds(0.15);
    EXPECT_FLOAT_EQ(IconScale(), 0.5f);
    EXPECT_FALSE(Log().ContainsSubstring("[ASSERT]"));

    seq = coin->ScaleUpDown(icon, {0.1f, 0.1f, 0.1f}, {1.5f});
    // The text is matched letter for letter, so its spelling must stay the same as in the logged
    // message.
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_CommonFunc.ScaleUpDown_Different_Parameter_Lenth"));
    ASSERT_NE(seq, nullptr);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(IconScale(), 1.5f) << "one step only";
    // Here the durations are the shorter list, so the icon stops at 2 and the step to 3 is
    // dropped.
    seq = coin->ScaleUpDown(icon, {0.1f}, {2.f, 3.f});
    Seconds(0.5);
    EXPECT_FLOAT_EQ(IconScale(), 2.f);

    Log().Clear();
    // Without an object there is nothing to scale, yet callers still get a sequence that they can
    // use without a null check. It lasts 0 s and leaves the icon at the 2 from the step before.
    seq = coin->ScaleUpDown(nullptr, {0.1f}, {2.f});
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_CommonFunc.ScaleUpDown_obj_is_null"));
    ASSERT_NE(seq, nullptr) << "an empty sequence";
    EXPECT_EQ(seq->Duration(), 0.f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(IconScale(), 2.f);
}

TEST_F(WorldCoinTest, ThePlusButtonAsksForAStorePopupThatIsNotThere) {
    int raised = 0;
    // The subscription is kept in a variable for the length of the test, so a raised event would
    // be counted.
    auto keep = coin->coinUpdated.Subscribe([&] { ++raised; });
    coin->OnClickPlus();
    Seconds(1);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_'StorePopup'_popup_not_found."));
    EXPECT_FALSE(OrvModule::SceneDirector::Scene::IsPopupOpen());
    EXPECT_EQ(raised, 0);

    coin->DisablePlusButton();
    EXPECT_FALSE(coin->plusButton->activeSelf());
    // The number moves right from x -0.14 to 0.2 when the button is hidden, and back when it
    // returns, while its height and depth stay the same.
    EXPECT_EQ(coin->coinText->transform().localPosition(), (engine::Vector3{0.2f, 0.027f, -0.1f}));
    coin->EnablePlusButton();
    EXPECT_TRUE(coin->plusButton->activeSelf());
    EXPECT_EQ(coin->coinText->transform().localPosition(), (engine::Vector3{-0.14f, 0.027f, -0.1f}));
}

}  // namespace
