/*
 * Runs PlatformContext through first start, quit, restart, pause and resume, and checks what it
 * stores and announces. Platform::Init creates the context; the tests then send application events
 * through the engine and move time by frames or by the fixed clock. Results are read from
 * Preferences, the log, the Profile and a journal of messages. A recover point set through
 * Platform decides whether a pause and the return from it are announced to the game.
 */
#include "platform/PlatformContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Culture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "platform/Module.h"
#include "platform/Platform.h"
#include "platform/PlatformFixture.h"
#include "platform/Profile.h"

namespace {

using engine::LogType;
using engine::Preferences;
using Larkspire::Platform;

// Writes the "OnGamePause" messages it receives.
class PauseListener : public engine::Component {
  public:
    // The journal belongs to the test and must outlive the component, which keeps the bare
    // pointer.
    explicit PauseListener(std::vector<std::string>* journal) : journal_(journal) {}
    void Awake() override {
        RegisterMessage("OnGamePause",
                        [this](const engine::Value& v) { journal_->push_back("OnGamePause " + v.ToText()); });
    }

  private:
    std::vector<std::string>* journal_;
};

class PlatformContextTest : public platform_test::PlatformTest {
  protected:
    PlatformContext& Boot() {
        Platform::Init();
        PlatformContext* context = PlatformContext::Instance();
        // EXPECT_NE and not ASSERT_NE, because gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_NE(context, nullptr);
        return *context;
    }
};

TEST_F(PlatformContextTest, AFreshInstallThenASecondStart) {
    PlatformContext& first = Boot();
    EXPECT_TRUE(first.isFirstRun);
    EXPECT_EQ(first.appID, "floe");
    EXPECT_EQ(first.storeType, PlatformContext::StoreType::GoogleStore);
    const std::string now = engine::Culture::FormatDateTime(engine::Time::UtcNow());
    EXPECT_EQ(Preferences::GetString("installed"), now) << "stored at once";
    EXPECT_FALSE(Preferences::HasKey("lastPlayed")) << "only at the first pause or quit";
    EXPECT_TRUE(Log().ContainsSubstring("\tfloe (com.larkspire.unknown) Version: 1.0[r1/1]"));
    EXPECT_TRUE(Log().Contains(LogType::Log, "Debugger.EnableLocalLog:False"));

    Frames(60);
    Engine().SendApplicationQuit();
    EXPECT_EQ(Preferences::GetString("lastPlayed"), engine::Culture::FormatDateTime(engine::Time::UtcNow()));
    EXPECT_TRUE(first.isFirstRun) << "stays as computed for the run";

    Reopen();
    // Thirty hours on, the installed time must still be that of the first start, which shows it
    // was read from the store and not taken anew.
    Clock().ShiftUtc(std::chrono::hours(30));
    PlatformContext& second = Boot();
    EXPECT_FALSE(second.isFirstRun);
    EXPECT_EQ(engine::Culture::FormatDateTime(second.installed), now);
    EXPECT_LT(second.lastPlayed, engine::Time::UtcNow());
}

TEST_F(PlatformContextTest, UnreadableStoredTimesCountAsAbsentWithAWarning) {
    // The stored form is MM/dd/yyyy HH:mm:ss, so neither this ISO time nor the dotted date below
    // can be read.
    Preferences::SetString("lastPlayed", "2026-12-01T10:00:00Z");
    Preferences::SetString("installed", "1.12.2026 10:00:00");
    PlatformContext& context = Boot();
    EXPECT_FALSE(context.isFirstRun) << "the key exists: the player has played";
    EXPECT_EQ(context.lastPlayed, engine::Time::UtcNow());
    // Both fields fall back to the current time, and the installed time is also written back,
    // replacing the unreadable text.
    EXPECT_EQ(context.installed, engine::Time::UtcNow());
    EXPECT_EQ(Preferences::GetString("installed"), engine::Culture::FormatDateTime(engine::Time::UtcNow()));
    EXPECT_TRUE(
        Log().Contains(LogType::Warning, "PlatformContext : \"lastPlayed\" is unreadable, taken as absent"));
    EXPECT_TRUE(
        Log().Contains(LogType::Warning, "PlatformContext : \"installed\" is unreadable, taken as absent"));
}

TEST_F(PlatformContextTest, PauseAndResumeWithAndWithoutARecoverPoint) {
    struct Case {
        const char* name;
        const char* mark;  // set before the pause ("" none)
        bool pause;        // whether the app went to the background first
        bool released;     // the marking operation answered in the app before the pause
        std::vector<std::string> journal;
    };
    // A mark still set at the return silences the whole round trip: no pause message, no resume
    // event. A mark released before the pause counts as no mark, so the last case has the same
    // journal as the first.
    const std::vector<Case> cases = {
        {"no mark", "", true, false, {"OnGamePause true", "resume", "OnGamePause false"}},
        {"openurl", "openurl", true, false, {}},
        {"resume without pause", "openurl", false, false, {}},
        {"released mark", "alert", true, true, {"OnGamePause true", "resume", "OnGamePause false"}},
    };
    PlatformContext& context = Boot();
    std::vector<std::string> journal;
    context.gameObject().AddComponent<PauseListener>(&journal);
    auto resumed = Platform::OnEnterFromApplicationPause().Subscribe([&] { journal.push_back("resume"); });
    for (const Case& c : cases) {
        journal.clear();
        // Removed for each case, so that its presence below proves this case's own pause wrote it.
        // The "openurl" case shows that a mark silences the messages but not the saving of the
        // time.
        Preferences::DeleteKey("lastPlayed");
        Frames(30);
        if (*c.mark) Platform::SetRecoverPoint(c.mark);
        if (c.released) Platform::ReleaseRecoverPoint(c.mark);
        if (c.pause) Engine().SendApplicationPause(true);
        EXPECT_EQ(Preferences::HasKey("lastPlayed"), c.pause) << c.name;
        Frames(30);
        // All cases share one context, so this return must use the mark up or it would carry over
        // into the next case.
        Engine().SendApplicationPause(false);
        EXPECT_EQ(journal, c.journal) << c.name;
        EXPECT_EQ(context.recoverPoint(), "") << c.name << ": the first return uses the mark up";
        EXPECT_FLOAT_EQ(Larkspire::Profile::ElapseTime(), 0.f) << c.name << ": the session clock restarts";
    }
}

TEST_F(PlatformContextTest, AtASteadySixtyFramesTheProfileGetsSixty) {
    Boot();
    EXPECT_EQ(Larkspire::Profile::FPS(), 0.f) << "no samples yet";
    // 360 + 5 = 365 frames, a little over six seconds at sixty a second.
    Frames(60 * 2 * 3 + 5);
    EXPECT_FLOAT_EQ(Larkspire::Profile::FPS(), 60.f);
}

}  // namespace
