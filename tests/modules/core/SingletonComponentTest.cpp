/*
 * Checks the two component singletons and the plain one. Both component kinds keep the first
 * instance, destroy a later duplicate and make a temporary object when none exists. They differ in
 * that the OrvModule::Core kind survives a scene load while the global kind is made anew. Static
 * counters in the test types record each Init or construction, so they are reset before counting.
 */
#include "modules/core/SingletonComponent.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "modules/core/Singleton.h"
#include "platform/Singleton.h"
#include "platform/SingletonComponent.h"
#include "support/Services.h"

namespace floe_singletons {

// Kept across scene loads.
class Kept : public OrvModule::Core::SingletonComponent<Kept> {
  public:
    static inline int inits = 0;
    void Init() override { ++inits; }
};

// Lives with its scene.
class PerScene : public ::SingletonComponent<PerScene> {
  public:
    static inline int inits = 0;
    void Init() override { ++inits; }
};

struct Plain {
    static inline int made = 0;
    Plain() { ++made; }
};

}  // namespace floe_singletons

namespace {

using engine::LogType;
using floe_singletons::Kept;
using floe_singletons::PerScene;

class SingletonComponentTest : public support::ServicesTest {
  protected:
    SingletonComponentTest() {
        Kept::inits = 0;
        PerScene::inits = 0;
        engine::Engine::RegisterScene("SingletonNext", [](engine::Scene&) {});
    }

    template <typename T>
    void ExpectDuplicateDestroysOnlyItsComponent() {
        auto first = engine::GameObject::Create("first");
        T* one = first->AddComponent<T>();
        auto second = engine::GameObject::Create("second");
        // The Ref turns false once its component is destroyed, which a plain pointer could not
        // show.
        engine::Ref<T> two(second->AddComponent<T>());
        EXPECT_EQ(Log().Count(LogType::Error), 1u);
        EXPECT_EQ(T::Instance(), one);
        EXPECT_EQ(T::inits, 1);
        Frames();
        EXPECT_FALSE(two);    // the duplicate component is gone
        EXPECT_TRUE(second);  // its object stays
    }
};

TEST_F(SingletonComponentTest, ADuplicateDestroysOnlyItsOwnComponent) {
    ExpectDuplicateDestroysOnlyItsComponent<Kept>();
    // The helper expects exactly one error in the log, so the one from the first run has to go.
    Log().Clear();
    ExpectDuplicateDestroysOnlyItsComponent<PerScene>();
}

TEST_F(SingletonComponentTest, InstanceWithoutOneMakesATemporaryObjectOnce) {
    Kept* made = Kept::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Temp Instance of floe_singletons.Kept");
    EXPECT_TRUE(
        Log().Contains(LogType::Warning, "No instance of floe_singletons.Kept, a temporary one is created."));
    EXPECT_EQ(Kept::inits, 1);
    // With the log emptied, the next call has to return the same object without another warning.
    Log().Clear();
    EXPECT_EQ(Kept::Instance(), made);
    EXPECT_TRUE(Log().Entries().empty());
}

TEST_F(SingletonComponentTest, OnlyTheCoreSingletonSurvivesASceneLoad) {
    Kept* kept = Kept::Instance();
    ASSERT_NE(PerScene::Instance(), nullptr);
    Engine().LoadScene("SingletonNext");
    EXPECT_EQ(Kept::Instance(), kept);
    EXPECT_EQ(Kept::inits, 1);
    PerScene* next = PerScene::Instance();
    EXPECT_NE(next, nullptr);
    // The count is the proof, since a new object could be given the address of the freed one.
    EXPECT_EQ(PerScene::inits, 2);  // a new one for the new scene
}

TEST_F(SingletonComponentTest, AfterQuitTheRecordedInstanceIsForgotten) {
    auto holder = engine::GameObject::Create("holder");
    PerScene* placed = holder->AddComponent<PerScene>();
    Engine().SendApplicationQuit();
    holder->SetActive(false);  // what is left of a quitting scene
    // The holder still carries its component, but after the quit that is no longer the instance,
    // so a temporary object is made.
    PerScene* next = PerScene::Instance();
    EXPECT_NE(next, placed);
    EXPECT_EQ(next->gameObject().name(), "Temp Instance of floe_singletons.PerScene");
}

TEST(Singleton, MakesItsObjectOnceOnFirstUse) {
    floe_singletons::Plain::made = 0;
    auto& a = OrvModule::Core::Singleton<floe_singletons::Plain>::Instance();
    auto& b = OrvModule::Core::Singleton<floe_singletons::Plain>::Instance();
    EXPECT_EQ(&a, &b);
    // Checked before the global Singleton is used, so an object made there could not change the
    // count.
    EXPECT_EQ(floe_singletons::Plain::made, 1);
    EXPECT_EQ(&::Singleton<floe_singletons::Plain>::Instance(),
              &::Singleton<floe_singletons::Plain>::Instance());
}

}  // namespace
