// The built floe binary with the screen flags: --scene, --popup and a script of screen events, their
// trace on standard error and their exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace {

struct FloeRun {
    int code = -1;
    std::string err;
};

// The shell first changes into the temporary folder, so relative names in scripts and arguments,
// such as unmet.txt or page.png, resolve there. The arguments go into the command as they stand,
// so a caller must quote paths and JSON itself. Standard output is dropped, and each run
// overwrites the "err" file of the run before.
FloeRun Floe(const support::TempDir& dir, const std::string& args) {
    const std::string err = (dir.Path() / "err").string();
    const std::string command = "cd '" + dir.Path().string() + "' && '" + FLOE_BINARY + "' --data-dir '" +
                                dir.Path().string() + "/data' " + args + " >/dev/null 2>'" + err + "'";
    FloeRun run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. If the shell did not exit normally the
    // code stays -1, which no test here expects.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    run.err = text.str();
    return run;
}

// Keeps just the lines that begin with "screen: ", so other messages on standard error cannot
// disturb a comparison of two runs. std::getline strips the line end and it is put back, which
// lets the tests match whole lines with "\n".
std::string TraceOf(const std::string& err) {
    std::istringstream in(err);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("screen: ", 0) == 0) out += line + "\n";
    return out;
}

TEST(ScreenFlags, TheDemoScriptPlaysTheSameTraceTwiceAndWritesItsScreenshots) {
    support::TempDir dir{"floe-screen-flags"};
    const std::string args = std::string("--headless --scene UiDemo --script '") + FLOE_FIXTURES_DIR + "/ui/UiDemo.txt'";
    const FloeRun first = Floe(dir, args);
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string trace = TraceOf(first.err);
    EXPECT_NE(trace.find("screen: frame 0 scene UiDemo\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("popup DemoPopupA closed \"ok\"\n"), std::string::npos) << trace;
    // Trace lines start with "screen: ", so the last match is the start of the last line. The
    // check below compares from " popup " onward, which leaves the frame number out of it.
    const std::string last = trace.substr(trace.rfind("screen: "));
    EXPECT_EQ(last.substr(last.find(" popup ")), " popup DemoPopupA closed \"ok\"\n") << "the last line";
    for (const char* png : {"page.png", "a.png", "b.png", "end.png"}) EXPECT_TRUE(std::filesystem::exists(dir.Path() / png));
    EXPECT_EQ(TraceOf(Floe(dir, args).err), trace);
}

// The single quotes around the popup argument keep the shell from touching its JSON. The two
// positions in the trace are compared because the page has to be reported before the popup that
// opens over it.
TEST(ScreenFlags, APopupFlagOpensItOverTheFirstPage) {
    support::TempDir dir{"floe-screen-flags"};
    const FloeRun run = Floe(dir, "--headless --scene UiDemo --frames 60 --popup 'DemoPopupB:{\"from\":[1,2]}'");
    EXPECT_EQ(run.code, 0) << run.err;
    const std::string trace = TraceOf(run.err);
    EXPECT_LT(trace.find("page DemoPage null"), trace.find("popup DemoPopupB open")) << trace;
}

// Flag values the game cannot use end with code 2, while a script step that fails during the run
// ends with code 1.
TEST(ScreenFlags, BadScreenFlagsAndUnmetWaitsStopWithTheirCodes) {
    support::TempDir dir{"floe-screen-flags"};
    struct Case {
        std::string args;
        int code;
        const char* message;
    };
    // Both scripts lie in the folder the run starts in and are passed by bare name, which is why
    // the expected messages begin with "unmet.txt:1" and "shot.txt:1", the file and its line.
    std::ofstream(dir.Path() / "unmet.txt") << "1 wait DemoPage/Nothing\n";
    std::ofstream(dir.Path() / "shot.txt") << "5 screenshot no/such/dir/x.png\n";
    // Each message has to appear word for word somewhere on standard error. The first one quotes
    // the whole list of registered scenes, so adding or renaming a scene means changing it here
    // too.
    const Case cases[] = {
        {"--headless --frames 5 --scene Nowhere", 2, "floe: --scene: no scene named Nowhere (registered: AdNetworkDemo, AnniversaryDemo, DirectorDemo, Loading, PagerDemo, Play, ScrollDemo, SystemAlertDemo, UiDemo, WidgetShowcase)"},
        {"--headless --frames 30 --scene UiDemo --popup Nope", 2, "floe: --popup: no popup named Nope in this scene"},
        {"--headless --frames 5 --scene UiDemo --popup 'DemoPopupB:{bad'", 2, "floe: --popup DemoPopupB: the parameter is not JSON"},
        {"--headless --frames 5 --ad-preview rewarded", 2, "floe: --ad-preview wants video, interstitial or banner, not rewarded"},
        {"--headless --frames 30 --scene UiDemo --script unmet.txt", 1, "unmet.txt:1: 'wait DemoPage/Nothing' was not met by the end of the run"},
        {"--headless --scene UiDemo --script shot.txt", 1, "shot.txt:1: the screenshot no/such/dir/x.png could not be written"},
    };
    for (const Case& c : cases) {
        const FloeRun run = Floe(dir, c.args);
        EXPECT_EQ(run.code, c.code) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
    }
}

}  // namespace
