// The exit confirmation's Exit ends the run at once and cleanly: exit code 0, nothing of the
// script after it played, and the preferences written on the way out; in the window and headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(Exit, ExitInTheExitPopupEndsTheRunCleanly) {
    for (const std::string mode : {"headless", "window"}) {
        SCOPED_TRACE(mode);
        support::TempDir dir("floe-exit");
        const fs::path data = dir / "data";
        const fs::path script = dir / "exit.txt";
        // A window asks for consent first (a headless run skips it). A screenshot well after the
        // press shows whether the run went on.
        const std::string consent = mode == "window" ? "+0 click ConsentKR/termsOfServiceToggle\n"
                                                       "+0 click ConsentKR/protectionPolicyToggle\n"
                                                       "+5 click ConsentKR/StartButton\n"
                                                     : "";
        std::ofstream(script) << consent << "+0 wait ExitPopup/Exit\n+10 click ExitPopup/Exit\n+120 screenshot "
                              << (dir / "late.png").string() << "\n";
        std::string args = std::string("--frames 3000 --popup ExitPopup --script '") + script.string() + "'";
        // The window run paces itself to the wall clock (on the dummy video driver in tests).
        if (mode == "headless") args = "--headless " + args;
        const support::FloeRun run = support::RunFloe(dir.Path(), data, args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find("screen: frame "), std::string::npos);
        EXPECT_NE(run.err.find(" popup ExitPopup open"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(" popup ExitPopup closed"), std::string::npos) << "it quit, it did not close";
        EXPECT_NE(run.err.find("ExitPopup: the player quits the game"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir / "late.png")) << "the run ended at the press";
        // The quit event saved the preferences: the last-played stamp is in the store.
        const std::string store = support::ReadAll(data / "preferences.db");
        EXPECT_NE(store.find("lastPlayed"), std::string::npos);
    }
}

}  // namespace
