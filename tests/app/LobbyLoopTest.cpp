// The built floe binary playing the lobby loop by itself (--autoplay without --level): the first
// level, its clear, the map's marker hop and the next ready popup, then the next level.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

struct Event {
    long frame;
    std::string what;
};

// The screen trace of one headless run on a fresh data folder.
std::vector<Event> Loop(const support::TempDir& dir, const std::string& args, int* code) {
    const std::string err = (dir.Path() / "err").string();
    const std::string command = std::string("'") + FLOE_BINARY + "' --data-dir '" + (dir.Path() / "data").string() +
                                "' " + args + " >'" + (dir.Path() / "out").string() + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    std::vector<Event> events;
    const std::regex line(R"(^screen: frame (\d+) (.*)$)");
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line)) events.push_back({std::stol(m[1]), m[2]});
    }
    return events;
}

// The first event at or after `from` that starts with `prefix`; -1 when none.
long Find(const std::vector<Event>& events, const std::string& prefix, size_t* from) {
    for (size_t i = *from; i < events.size(); ++i)
        if (events[i].what.rfind(prefix, 0) == 0) {
            *from = i + 1;
            return events[i].frame;
        }
    return -1;
}

TEST(LobbyLoop, AFreshGameClearsLevelOneHopsOnAndOpensTheNextLevelByItself) {
    support::TempDir dir("floe-lobby-loop");
    int code = -1;
    const auto events = Loop(dir, "--headless --frames 2000 --seed 5 --autoplay", &code);
    ASSERT_EQ(code, 0);
    size_t at = 0;
    ASSERT_GE(Find(events, "page PlayScene [\"Level_0001\"", &at), 0);
    ASSERT_GE(Find(events, "popup ClearPopup open", &at), 0);
    const long map = Find(events, "page LevelScene \"nextlevel\"", &at);
    ASSERT_GE(map, 0);
    const long hop = Find(events, "marker 0 1", &at);
    ASSERT_GE(hop, 0);
    const long ready = Find(events, "popup ReadyPopup open", &at);
    ASSERT_GE(ready, 0);
    // Opened by the hop, before the loop's own press would come (2 s of an idle map).
    EXPECT_LT(ready - map, 120);
    EXPECT_GE(Find(events, "page PlayScene [\"Level_0002\"", &at), 0);
}

}  // namespace
