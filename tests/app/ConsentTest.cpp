// The built floe binary with --consent: a fresh start waits on the consent panel of the device's
// region until the player agrees, and the next start goes straight on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using support::FloeRun;

// One headless run on the folder's data folder with the script.
FloeRun Floe(const support::TempDir& dir, const std::string& args, const std::string& script) {
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    return support::RunFloe(dir.Path(), dir / "data", "--headless --script '" + file.string() + "' " + args);
}

TEST(Consent, FreshStartWaitsOnTheKoreanPanelUntilBothAgreementsAndTheNextStartGoesOn) {
    support::TempDir dir("floe-consent");
    const fs::path shot = dir / "consent.png";
    // No answer: four seconds on the panel, and the game never loads.
    const FloeRun waiting = Floe(dir, "--consent --frames 240", "60 screenshot " + shot.string() + "\n");
    ASSERT_EQ(waiting.code, 0) << waiting.err;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_EQ(waiting.err.find(" scene Play"), std::string::npos) << waiting.err;

    const FloeRun agreed = Floe(dir, "--consent --frames 600",
                                "+0 wait ConsentKR/StartButton\n"
                                "+0 click ConsentKR/StartButton\n"  // nothing yet
                                "+5 click ConsentKR/termsOfServiceToggle\n"
                                "+5 click ConsentKR/protectionPolicyToggle\n"
                                "+5 click ConsentKR/StartButton\n"
                                "+0 wait PlayOverlay/Pause\n");
    ASSERT_EQ(agreed.code, 0) << agreed.err;
    EXPECT_NE(agreed.err.find(" page PlayScene [\"Level_0001\""), std::string::npos) << agreed.err;

    // Agreed: no panel, the lobby of a returning player.
    const FloeRun next = Floe(dir, "--consent --frames 300", "+0 wait Pages\n");
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_NE(next.err.find(" page LevelScene null"), std::string::npos) << next.err;
}

TEST(Consent, TheCountryOverlayPicksThePanelAndHeadlessRunsSkipItUnlessAsked) {
    struct Case {
        const char* country;  // none: the shipped device settings ("KR")
        const char* args;
        const char* script;
    };
    const Case cases[] = {
        {nullptr, "--consent", "+0 wait ConsentKR/StartButton\n"},
        {"DE", "--consent", "+0 wait ConsentEU/StartButton\n+0 wait ConsentEU/AdvertisingPartnersLink\n"},
        {"US", "--consent", "+0 wait ConsentWorld/StartButton\n"},
        {"DE", "", "+0 wait PlayOverlay/Pause\n"},  // skipped as agreed, storing nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country ? c.country : "KR") + " " + c.args);
        support::TempDir dir("floe-consent");
        if (c.country) {
            fs::create_directories(dir / "data" / "settings");
            std::ofstream(dir / "data" / "settings" / "NativeInterface.json")
                << "{\"countryCode\": \"" << c.country << "\"}";
        }
        const FloeRun run = Floe(dir, std::string(c.args) + " --frames 300", c.script);
        EXPECT_EQ(run.code, 0) << run.err;
    }
}

}  // namespace
