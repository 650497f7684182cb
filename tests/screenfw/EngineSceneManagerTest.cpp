// The engine-scene change: the progress shown runs to 1 over two seconds once the load waits at
// 0.9, the new scene activates at 1 and becomes the active one, the old one is unloaded, and the
// completion comes a frame after the unload; both log lines are written.
#include "screenfw/EngineSceneManager.h"

#include <gtest/gtest.h>

#include "screenfw/ScreenFixture.h"

namespace {

using namespace screen_test;

struct Receiver : IChangeScene {
    std::vector<float> progress;
    int64_t completedAt = -1;
    void OnChangeSceneUpdate(float p) override { progress.push_back(p); }
    void OnChangeSceneComplete() override { completedAt = engine::Time::frameCount(); }
};

class EngineSceneManagerTest : public ScreenTest {};

TEST_F(EngineSceneManagerTest, TheNewSceneActivatesAtFullProgressAndTheOldOneIsUnloaded) {
    engine::Engine::RegisterScene("EsmOld", [](engine::Scene&) { engine::GameObject::Create("OldThing"); });
    engine::Engine::RegisterScene("EsmNew", [](engine::Scene&) { engine::GameObject::Create("NewThing"); });
    Engine().LoadScene("EsmOld");
    Receiver r;
    EngineSceneManager::Change("EsmNew", &r);
    EXPECT_TRUE(Log().Contains(engine::LogType::Log, "CurrentScene: EsmOld"));
    ASSERT_FALSE(r.progress.empty());
    EXPECT_EQ(r.progress.front(), 0.f);
    // Two seconds of progress at 1/60 s a frame once the load holds at 0.9.
    Frames(120);
    EXPECT_FALSE(engine::Engine::Get().Find("NewThing"));
    EXPECT_LT(r.progress.back(), 1.f);
    Frames(1);
    EXPECT_EQ(r.progress.back(), 1.f);
    for (size_t i = 1; i < r.progress.size(); ++i) EXPECT_GE(r.progress[i], r.progress[i - 1]);
    const size_t reports = r.progress.size();
    // The new scene is built at the end of the frame activation was allowed in and reports done in
    // the next; then the old one goes at that frame's end, and completion follows a frame after
    // the unload has reported done.
    int64_t oldGone = -1;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        if (oldGone < 0 && !engine::Engine::Get().Find("OldThing")) oldGone = engine::Time::frameCount();
    }
    EXPECT_TRUE(engine::Engine::Get().Find("NewThing"));
    EXPECT_TRUE(Log().Contains(engine::LogType::Log, "CleanUp: EsmOld"));
    EXPECT_EQ(Engine().ActiveScene().name(), "EsmNew");
    ASSERT_GT(oldGone, 0);
    EXPECT_EQ(r.completedAt, oldGone + 2);
    EXPECT_EQ(r.progress.size(), reports) << "nothing reported after 1";
}

}  // namespace
