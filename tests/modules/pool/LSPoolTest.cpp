/*
 * Checks an object pool through a full cycle: GetItem takes an object, Abandon gives it back, and
 * a pass in the frame loop frees it for the next taker. An object's State follows this path from
 * OCCUPIED to ABANDONED to PREPARED, so tests must step a frame between giving back and expecting
 * reuse. Lists are kept per template name without regard to letter case. The fixture registers the
 * templates the pool copies from, and misuse is checked through the assertion lines in the log.
 */
#include "modules/pool/LSPool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "support/Services.h"

namespace floe_pool {

// A view that keeps its own state between uses, as the board's views do.
struct PieceView : LSRecycler {
    // The tests read resets to see how often the object was taken: 1 after the first GetItem, 2
    // after it has been reused.
    int resets = 0, releases = 0;
    int colour = -1;  // set by the user, cleared on give-back
    void Reset() override {
        ++resets;
        LSRecycler::Reset();
    }
    void Release() override {
        ++releases;
        // Runs inside Abandon, not in the later pass, so the colour is already -1 when Abandon
        // returns.
        colour = -1;
        LSRecycler::Release();
    }
};

}  // namespace floe_pool

namespace {

using engine::GameObject;
using engine::LogType;
using floe_pool::PieceView;

class LSPoolTest : public support::ServicesTest {
  protected:
    LSPoolTest() {
        // Each maker captures its own name by value, because it runs long after the loop variable
        // is gone.
        for (const char* name : {"Crash_red", "Line_red"})
            engine::Templates::Register(name, [name](engine::Transform* parent) {
                auto o = GameObject::Create(name, parent);
                o->AddComponent<PieceView>();
                return o;
            });
        // Has no LSRecycler component, so the pool must refuse it as a template.
        engine::Templates::Register(
            "Plain", [](engine::Transform* parent) { return GameObject::Create("Plain", parent); });
    }
    // The registrations outlive a test object, so they are taken back here. The resource root is
    // reset because one test points it at its temporary folder.
    ~LSPoolTest() override {
        for (const char* name : {"Crash_red", "Line_red", "Plain"}) engine::Templates::Unregister(name);
        engine::Resources::ResetRoot();
    }
    // Pooled views at the top of the scene, in the order they were made.
    std::vector<PieceView*> SceneViews() {
        std::vector<PieceView*> out;
        // Inactive roots are listed too, which is how warmed-up objects are found. Objects under a
        // parent are not.
        for (auto& root : Engine().ActiveScene().roots())
            if (auto* v = root->GetComponent<PieceView>()) out.push_back(v);
        return out;
    }
    // Builds the logged form of an assertion, so callers write underscores for spaces. The closing
    // newline ties the match to the end of the message: "Line_red" would not match a line ending
    // in "Line_red_0".
    bool Asserted(const std::string& message) {
        return Log().ContainsSubstring("[ASSERT]_" + message + "\n");
    }
};

TEST_F(LSPoolTest, TakenObjectsAreActiveResetAndInUse) {
    auto parent = GameObject::Create("board");
    // Asked for as "Crash_Red" though registered as "Crash_red": the spelling does not matter for
    // finding the template.
    PieceView* view = LSPool::GetItem<PieceView>("Crash_Red", &parent->transform());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->gameObject().activeInHierarchy());
    EXPECT_EQ(view->State, RECYCLE_STATE::OCCUPIED);
    EXPECT_EQ(view->resets, 1);
    EXPECT_EQ(view->gameObject().name(), "Crash_Red");  // the caller's spelling
    EXPECT_EQ(view->transform().parent(), &parent->transform());
    EXPECT_TRUE(LSPool::Contains("CRASH_RED"));
    GameObject* next = LSPool::GetItem("Crash_red", parent.get());  // a parent object does as well
    EXPECT_EQ(next->transform().parent(), &parent->transform());
}

TEST_F(LSPoolTest, AGivenBackObjectIsReusedOnlyAfterThePass) {
    PieceView* x = LSPool::GetItem<PieceView>("Crash_red");
    x->colour = 3;
    LSPool::Abandon(&x->gameObject());
    EXPECT_FALSE(x->gameObject().activeSelf());
    EXPECT_EQ(x->State, RECYCLE_STATE::ABANDONED);
    EXPECT_EQ(x->colour, -1);

    PieceView* y = LSPool::GetItem<PieceView>("Crash_red");  // same frame: another object
    EXPECT_NE(y, x);
    // A given-back object still counts as in use until the pass has run, so both are listed here.
    EXPECT_EQ(LSPool::GetUsingItems(), (std::vector<GameObject*>{&x->gameObject(), &y->gameObject()}));

    Frames();  // the pass runs
    EXPECT_EQ(x->State, RECYCLE_STATE::PREPARED);
    EXPECT_EQ(LSPool::GetUsingItems(), std::vector<GameObject*>{&y->gameObject()});
    PieceView* again = LSPool::GetItem<PieceView>("Crash_red");
    EXPECT_EQ(again, x);
    EXPECT_TRUE(x->gameObject().activeSelf());
    // One reset for each time it was taken. Neither the give-back nor the pass adds one.
    EXPECT_EQ(x->resets, 2);
    // Count covers free and used objects alike: x was reused, so two takes after the pass still
    // leave x and y.
    EXPECT_EQ(LSPool::Count("crash_red"), 2u);
}

TEST_F(LSPoolTest, AGiveBackDuringAFrameIsPassedInThatFramesPass) {
    struct GivesBack : engine::Component {
        GameObject* target = nullptr;
        void Update() override {
            // The exchange clears target, so later frames do not give the same object back again,
            // which would be reported as a misuse.
            if (target) LSPool::Abandon(std::exchange(target, nullptr));
        }
    };
    PieceView* x = LSPool::GetItem<PieceView>("Crash_red");
    Frames();  // the pass has begun waiting
    GameObject::Create("user")->AddComponent<GivesBack>()->target = &x->gameObject();
    Frames(2);  // Start, then Update gives back before the routine phase of the same frame
    EXPECT_EQ(x->State, RECYCLE_STATE::PREPARED);
}

TEST_F(LSPoolTest, LetterCasesShareOneList) {
    GameObject* a = LSPool::GetItem("Line_Red");
    GameObject* b = LSPool::GetItem("line_red");
    EXPECT_EQ(a->name(), "Line_Red");
    EXPECT_EQ(b->name(), "line_red");
    EXPECT_EQ(LSPool::Count("LINE_RED"), 2u);
    EXPECT_EQ(LSPool::GetUsingItems("LINE_red").size(), 2u);
}

TEST_F(LSPoolTest, AnUnknownTemplateIsReportedAndAnswersNone) {
    EXPECT_EQ(LSPool::GetItem("Crash_purple"), nullptr);
    EXPECT_EQ(LSPool::GetItem<PieceView>("Crash_purple"), nullptr);
    // Two reports come from one failed take: the lookup names the template in lower case, GetItem
    // uses the caller's spelling.
    EXPECT_TRUE(Asserted("crash_purple_is_not_located"));
    EXPECT_TRUE(Asserted("Can't_find_item_-_Crash_purple"));
    EXPECT_FALSE(LSPool::Contains("Crash_purple"));
    EXPECT_TRUE(LSPool::GetUsingItems("Crash_purple").empty());
}

// If the template loaded by the first take were kept beneath that caller's parent, destroying the
// parent would take it along and the second take would fail.
TEST_F(LSPoolTest, AnOnDemandTemplateOutlivesTheFirstCallersParent) {
    auto parent = GameObject::Create("effects");
    LSPool::GetItem("Crash_red", &parent->transform());
    GameObject::Destroy(parent);
    // Lets the destruction take effect before the pool is asked again.
    Frames();
    GameObject* later = LSPool::GetItem("Crash_red");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->transform().parent(), nullptr);
}

TEST_F(LSPoolTest, ObjectsDestroyedByASceneLoadAreDropped) {
    engine::Engine::RegisterScene("PoolNext", [](engine::Scene&) {});
    LSPool::GetItem("Crash_red");
    LSPool::WarmUpItem("Line_red", 2);
    Engine().LoadScene("PoolNext");
    // The pool still knew an object from the old scene, but a destroyed object must not be counted
    // or handed out.
    EXPECT_EQ(LSPool::Count("Crash_red"), 0u);
    EXPECT_NE(LSPool::GetItem("Crash_red"), nullptr);
    EXPECT_EQ(LSPool::Count("Crash_red"), 1u);
}

TEST_F(LSPoolTest, GivingBackWhatIsNotInUseIsReportedAndIgnored) {
    GameObject* x = LSPool::GetItem("Crash_red");
    LSPool::Abandon(x);
    LSPool::Abandon(x);  // twice
    EXPECT_TRUE(Asserted("LSPool.Abandon_:_Crash_red_is_not_in_use"));

    Log().Clear();
    LSPool::WarmUpItem("Line_red", 1);
    // The warmed-up object was made last, so it stands at the end of the scene's roots.
    GameObject* warm = &SceneViews().back()->gameObject();
    LSPool::Abandon(warm);  // free, never taken
    EXPECT_TRUE(Asserted("LSPool.Abandon_:_Line_red_0_is_not_in_use"));
    EXPECT_TRUE(LSPool::GetUsingItems("Line_red").empty());

    GameObject* plain = GameObject::Create("stray").get();
    LSPool::Abandon(plain);
    EXPECT_TRUE(Asserted("stray_is_not_'LSRecycler'_item"));
    // A refused object is left untouched: it is neither switched off nor taken into the pool.
    EXPECT_TRUE(plain->activeSelf());
}

TEST_F(LSPoolTest, WarmUpMakesNumberedFreeObjects) {
    LSPool::WarmUpItem("Line_red", 5);
    std::vector<std::string> names;
    for (auto* o : SceneViews()) {
        names.push_back(o->gameObject().name());
        EXPECT_FALSE(o->gameObject().activeSelf());
        EXPECT_EQ(o->State, RECYCLE_STATE::PREPARED);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Line_red_0", "Line_red_1", "Line_red_2", "Line_red_3",
                                               "Line_red_4"}));
    // The number is a target for the list, not an amount to add: with five there, asking for five
    // makes none and asking for seven makes two.
    LSPool::WarmUpItem("Line_red", 5);
    EXPECT_EQ(LSPool::Count("Line_red"), 5u);
    LSPool::WarmUpItem("Line_red", 7);
    names.clear();
    for (auto* o : SceneViews()) names.push_back(o->gameObject().name());
    EXPECT_EQ(names.size(), 7u);
    // Numbering starts at 0 again in each call, so names can repeat within one list.
    EXPECT_EQ(names[5], "Line_red_0");
    EXPECT_EQ(names[6], "Line_red_1");
    // The oldest free object is taken first.
    EXPECT_EQ(LSPool::GetItem("Line_red")->name(), "Line_red_0");
}

TEST_F(LSPoolTest, TemplatesListedInTheSettingsAreRegisteredAtStartUp) {
    // The list holds one good name, one template without a recycler, and the first name again in
    // other letters.
    std::filesystem::create_directories(dir.Path() / "assets" / "settings");
    std::ofstream(dir.Path() / "assets" / "settings" / "LSPoolSetting.json")
        << R"({"templates": ["Crash_red", "Plain", "crash_RED"], "templatePath": "Pool"})";
    engine::Resources::SetRoot(dir.Path() / "assets");
    // True before anything was taken, so the name came from the settings and not from a load on
    // demand.
    EXPECT_TRUE(LSPool::Contains("crash_red"));
    EXPECT_TRUE(Asserted("Plain_has_not_'LSRecycler'"));
    // Other names load from templatePath on demand.
    EXPECT_EQ(LSPool::GetItem("Line_red"), nullptr);
    EXPECT_TRUE(Asserted("Pool/line_red_is_not_located"));
    engine::Templates::Register("Pool/line_red", [](engine::Transform* parent) {
        auto o = GameObject::Create("line", parent);
        o->AddComponent<PieceView>();
        return o;
    });
    // The earlier failure is not remembered: the same name is found once its template exists.
    EXPECT_NE(LSPool::GetItem("Line_red"), nullptr);
    // This name is not in the destructor's list, so the test removes it itself.
    engine::Templates::Unregister("Pool/line_red");
}

TEST_F(LSPoolTest, ClearDestroysEveryObjectAndForgetsTemplates) {
    PieceView* x = LSPool::GetItem<PieceView>("Crash_red");
    // The reference turns false when its object is destroyed, while x itself would dangle and must
    // not be read after Clear.
    engine::Ref<PieceView> ref(x);
    LSPool::Clear();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(LSPool::Contains("Crash_red"));
    EXPECT_NE(LSPool::GetItem("Crash_red"), nullptr);  // loaded again on demand
}

}  // namespace
