// floe: parse the flags, make the engine, load the scene "Loading".
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameApp.h"
#include "editor/LevelSourceIO.h"
#include "engine/core/Json.h"
#include "leveldata/LevelCompiler.h"
#include "screens/PlayScene.h"
#include "services/demo/MatchDemo.h"

namespace {

// The adjacent literals join into one string for a single puts, which adds the last newline
// itself, so every literal but the last ends in \n. It goes to stdout, both for --help (exit code
// 0) and after an unknown option (2), whose error line goes to stderr.
void Usage() {
    std::puts(
        "usage: floe [--headless] [--frames N] [--data-dir DIR] [--seed N] [--screenshot FILE] [--script "
        "FILE]\n"
        "            [--size WxH] [--software] [--data-set MASTER|B] [--level N [--moves LIST | --autoplay]\n"
        "            [--continues K] [--check]] [--autoplay [--continues K]] [--editor N] [--scene NAME]\n"
        "            [--popup NAME[:JSON]] [--ad-preview video|interstitial|banner] [--buy ID]\n"
        "            [--match host:PORT|join:HOST:PORT] [--levels-dir DIR] [--consent]\n"
        "  --headless         run without a window (fixed 1/60 s steps)\n"
        "  --frames N         stop after N frames (default: run until quit; headless needs it)\n"
        "  --data-dir DIR     where progress and settings are kept (also FLOE_DATA_DIR)\n"
        "  --seed N           seed of the engine's random source\n"
        "  --screenshot FILE  write the last frame as PNG at exit (works headless)\n"
        "  --script FILE      replay the timed input events of FILE\n"
        "  --size WxH         window or headless screen size in pixels (default 720x1280)\n"
        "  --software         draw the window with SDL's software renderer\n"
        "  --level N          play level N (0-based) of the first theme; prints a JSON line after each\n"
        "                     move and at the end (headless: runs until the level ends)\n"
        "  --editor N         open the level editor on level N (0-based) of the first theme; headless,\n"
        "                     with --script, the run ends once the script has played\n"
        "  --moves LIST       headless moves \"x1,y1-x2,y2 x,y hammer ...\": drags, taps (x column, y row\n"
        "                     from the bottom) and presses: hammer swipe vertical horizontal next skip ok\n"
        "  --autoplay         each turn makes the lesson's move or the hint move, until the level ends;\n"
        "                     without --level the whole loop plays itself: the map's next level, its\n"
        "                     ready popup, the level, the clear or fail popup, back to the map\n"
        "                     (headless: --frames N)\n"
        "  --continues K      with --level or --autoplay: take up to K continue offers a level\n"
        "                     (while the coins last)\n"
        "  --data-set SET     MASTER or B: the data folder keeps this data set from now on\n"
        "  --check            with --level: report a run of three left on a settled board, a falling\n"
        "                     score or a rising goal in the printed lines (exit code 3)\n"
        "  --realtime         headless frames paced to the wall clock (60 a second, for loopback servers)\n"
        "  --consent          headless: ask for consent as a window does (without it the flow is skipped)\n"
        "  --now ISO-UTC      the headless device clock in UTC (2024-05-16T06:00:00Z); no probes\n"
        "  --tz +HH:MM        the headless device clock's offset from UTC\n"
        "  --server-time google|larkspire\n"
        "                     start the server time after the first scene; prints a JSON line per state\n"
        "  --scene NAME       start in a registered demo or test scene instead of the loading scene\n"
        "  --popup NAME[:JSON] open a registered popup, with its parameter, once the first page has\n"
        "                     entered\n"
        "  --ad-preview video|interstitial|banner\n"
        "                     once the director has started, show that ad as soon as it is loaded; at\n"
        "                     its close one JSON line: {\"adPreview\":\"video\",\"rewarded\":true}\n"
        "                     (\"clicked\" for an interstitial)\n"
        "  --match host:PORT|join:HOST:PORT\n"
        "                     play one two-player match over the local room (127.0.0.1; PORT 0: any\n"
        "                     free one) after the boot, a JSON line a step (headless: --realtime)\n"
        "  --buy ID           buy the catalogue shop item ID through the store once the first page has\n"
        "                     entered; prints {\"buy\":ID,\"ok\":true|false} (an unknown ID exits with 2)\n"
        "  --levels-dir DIR   the level data of this run: sources in DIR/<SET>/, their assets\n"
        "                     Data.Root.<SET>.bin in DIR (built when missing), read before the game's own");
}

// --levels-dir: the sources of DIR serve this run; their assets are built into DIR when missing.
int UseLevelsDir(const std::string& dir) {
    // An empty answer means the directory passed; otherwise the text is the reason, and nothing
    // has been built or set yet.
    if (std::string why = LevelSourceIO::CheckLevelsDir(dir); !why.empty()) {
        std::fprintf(stderr, "floe: --levels-dir: %s\n", why.c_str());
        return 2;
    }
    // With the error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    bool missing = false;
    // A subdirectory counts as a set only when it holds root.json. DIR/MASTER/root.json, for
    // example, wants DIR/Data.Root.MASTER.bin beside the MASTER folder. Existence alone is tested,
    // not age, so after a source edit this loop does not ask for a new build while the old .bin is
    // still there.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_directory() && std::filesystem::exists(entry.path() / "root.json") &&
            !std::filesystem::exists(std::filesystem::path(dir) / ("Data.Root." + entry.path().filename().string() + ".bin")))
            missing = true;
    // One missing asset is enough to start a build, and the build is given the whole directory as
    // both source and target. All its issues are printed before the run is refused, so they can be
    // mended in one go.
    if (missing) {
        const auto issues = tools::LevelCompiler::BuildAll(dir, dir);
        for (const auto& issue : issues) std::fprintf(stderr, "floe: --levels-dir: %s\n", issue.Text().c_str());
        if (!issues.empty()) return 2;
    }
    // Set last, so a directory that failed its check or its build is not taken into use.
    LevelSourceIO::LevelsDir(dir);
    return 0;
}

}  // namespace

// Works in three passes: the loop reads each flag into options and refuses a malformed value on
// the spot, the tests after it refuse combinations that RunGame would ignore or settle by its own
// branch order, and then the levels directory is prepared and RunGame takes over. Bad usage ends
// with 2. RunGame dereferences some parse results without a test, so the checks here are its
// preconditions.
int main(int argc, char** argv) {
    floe::AppOptions options;
    std::string levelsDir;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the flag's value and moves the loop's own i past it, so the value is not read as a
        // flag next. Call it once per value. Whatever follows is taken, even text that begins with
        // dashes. When nothing follows, i has not moved, so argv[i] still names the flag, and the
        // process ends here.
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "floe: %s needs a value\n", argv[i]);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--frames") {
            // A negative count equals no --frames at all: a window runs until quit, and RunGame
            // refuses a headless run that has no level, script or match to end it.
            options.frames = std::atoi(next());
        } else if (a == "--data-dir") {
            options.dataDir = next();
        } else if (a == "--seed") {
            const char* value = next();
            char* end = nullptr;
            const unsigned long seed = std::strtoul(value, &end, 10);
            // end == value catches text without digits, and *end catches a tail such as the x in
            // 12x. The range test comes before the cast: where long has 64 bits, 4294967296 would
            // otherwise become seed 0.
            if (end == value || *end != '\0' || seed > 0xFFFFFFFFul) {
                std::fprintf(stderr, "floe: --seed wants a number 0..4294967295, not %s\n", value);
                return 2;
            }
            options.seed = static_cast<uint32_t>(seed);
            // Kept apart from the value because 0 is a valid seed; without this flag RunGame seeds
            // the engine's source from the time.
            options.seedGiven = true;
        } else if (a == "--level") {
            const char* value = next();
            char* end = nullptr;
            const long level = std::strtol(value, &end, 10);
            // The upper bound only keeps the cast to int in range. Whether the theme has that
            // level is known once the level data is loaded, so ChooseLevel tests it in RunGame.
            if (end == value || *end != '\0' || level < 0 || level > 100000) {
                std::fprintf(stderr, "floe: --level wants a level index (0, 1, ...), not %s\n", value);
                return 2;
            }
            options.level = static_cast<int>(level);
        } else if (a == "--editor") {
            const char* value = next();
            char* end = nullptr;
            const long level = std::strtol(value, &end, 10);
            // Same limits as --level; ChooseLevel tests the index here too, with --editor as the
            // name in its message.
            if (end == value || *end != '\0' || level < 0 || level > 100000) {
                std::fprintf(stderr, "floe: --editor wants a level index (0, 1, ...), not %s\n", value);
                return 2;
            }
            options.editor = static_cast<int>(level);
        } else if (a == "--moves") {
            options.moves = next();
            std::string error;
            // Parsed only to test it; the text itself is kept. PlaySetup parses it again and
            // dereferences the result unchecked, so a list that fails must not get past this
            // point.
            if (!ParsePlayMoves(options.moves, &error)) {
                std::fprintf(stderr, "floe: --moves: %s\n", error.c_str());
                return 2;
            }
        } else if (a == "--continues") {
            const char* value = next();
            char* end = nullptr;
            const long count = std::strtol(value, &end, 10);
            if (end == value || *end != '\0' || count < 0 || count > 1000) {
                std::fprintf(stderr, "floe: --continues wants a count 0..1000, not %s\n", value);
                return 2;
            }
            options.continues = static_cast<int>(count);
        } else if (a == "--autoplay") {
            options.autoplay = true;
        } else if (a == "--screenshot") {
            options.screenshot = next();
        } else if (a == "--script") {
            options.script = next();
        } else if (a == "--size") {
            const char* value = next();
            int w = 0, h = 0;
            // Both numbers must be read: 720 alone converts one and is refused. They stay in
            // locals until the test passes.
            if (std::sscanf(value, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "floe: --size wants WxH between 64 and 8192, not %s\n", value);
                return 2;
            }
            options.width = w;
            options.height = h;
        } else if (a == "--data-set") {
            options.dataSet = next();
            // Exact, case-sensitive match; RunGame hands the name on to Function::DataSet as it
            // is.
            if (options.dataSet != "MASTER" && options.dataSet != "B") {
                std::fprintf(stderr, "floe: --data-set wants MASTER or B, not %s\n", options.dataSet.c_str());
                return 2;
            }
        } else if (a == "--check") {
            options.check = true;
        } else if (a == "--scene") {
            // The name cannot be tested yet: scenes are registered inside RunGame, which then
            // refuses an unknown one with the list of names.
            options.scene = next();
        } else if (a == "--popup") {
            std::string value = next();
            // Splits at the first colon only, as JSON has colons of its own: Wheel:{"day":3} gives
            // the name Wheel and the parameter {"day":3}. Without a colon, substr(0, npos) is the
            // whole value.
            const size_t colon = value.find(':');
            options.popup = value.substr(0, colon);
            if (colon != std::string::npos) options.popupParam = value.substr(colon + 1);
            std::string error;
            if (options.popup.empty()) {
                std::fprintf(stderr, "floe: --popup wants NAME or NAME:JSON, not %s\n", value.c_str());
                return 2;
            }
            // PopupOpener dereferences the parse of a non-empty parameter, so bad JSON has to stop
            // here. The test asks for the colon, not for text after it, so a bare NAME: goes
            // through the parser as well.
            if (colon != std::string::npos && !engine::json::Parse(options.popupParam, &error)) {
                std::fprintf(stderr, "floe: --popup %s: the parameter is not JSON (%s)\n",
                             options.popup.c_str(), error.c_str());
                return 2;
            }
        } else if (a == "--ad-preview") {
            options.adPreview = next();
            // AdPreview::Step does nothing for a kind it does not know, so a misspelt one would
            // pass without a word.
            if (options.adPreview != "video" && options.adPreview != "interstitial" &&
                options.adPreview != "banner") {
                std::fprintf(stderr, "floe: --ad-preview wants video, interstitial or banner, not %s\n",
                             options.adPreview.c_str());
                return 2;
            }
        } else if (a == "--buy") {
            options.buy = next();
            // BuyStarter reads an empty id as no purchase asked for, so it would skip the purchase
            // silently. An unknown id is found only later, against the catalogue.
            if (options.buy.empty()) {
                std::fprintf(stderr, "floe: --buy wants a catalogue shop item id\n");
                return 2;
            }
        } else if (a == "--software") {
            options.softwareRenderer = true;
        } else if (a == "--realtime") {
            options.realtime = true;
        } else if (a == "--consent") {
            options.consent = true;
        } else if (a == "--now") {
            const char* value = next();
            // Being set matters beyond the time itself: RunGame also turns the network probes off
            // when this holds a value.
            options.now = floe::ParseNowFlag(value);
            if (!options.now) {
                std::fprintf(stderr, "floe: --now wants a UTC time like 2024-05-16T06:00:00Z, not %s\n",
                             value);
                return 2;
            }
        } else if (a == "--tz") {
            const char* value = next();
            // The sign and both digits of each part are required: -05:30 gives -19800 seconds,
            // while +9:00 is too short and +14:30 is 870 minutes, over the limit of 840.
            options.tz = floe::ParseTzFlag(value);
            if (!options.tz) {
                std::fprintf(stderr, "floe: --tz wants an offset +HH:MM or -HH:MM up to 14:00, not %s\n",
                             value);
                return 2;
            }
        } else if (a == "--server-time") {
            options.serverTime = next();
            // StartServerTime acts only on larkspire, by switching to it; google leaves the server
            // time at its default source.
            if (options.serverTime != "google" && options.serverTime != "larkspire") {
                std::fprintf(stderr, "floe: --server-time wants google or larkspire, not %s\n",
                             options.serverTime.c_str());
                return 2;
            }
        } else if (a == "--match") {
            options.match = next();
            std::string why;
            // RunGame parses the text again and dereferences the result, relying on this test.
            if (!MatchDemo::Parse(options.match, &why)) {
                std::fprintf(stderr, "floe: --match: %s\n", why.c_str());
                return 2;
            }
        } else if (a == "--levels-dir") {
            // Only noted here. It is used after the combination tests, so a refused command line
            // builds no assets.
            levelsDir = next();
        } else if (a == "--help" || a == "-h") {
            // Answers at once: flags after it are not read, but a bad one before it has already
            // ended the run.
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "floe: unknown option %s\n", argv[i]);
            Usage();
            return 2;
        }
    }
    // Each term is a bool that adds 0 or 1, so --moves with --autoplay gives 2. Only the --level
    // test below uses the sum; without a level, --autoplay and --script may go together.
    const int drivers = !options.moves.empty() + options.autoplay + !options.script.empty();
    // The moves reach the game through PlaySetup alone, which RunGame calls only for a level.
    if (!options.moves.empty() && options.level < 0) {
        std::fprintf(stderr, "floe: --moves needs --level N\n");
        return 2;
    }
    // Two places take the count: the level's play setup and the lobby's autoplay. With neither, it
    // would have no effect.
    if (options.continues > 0 && options.level < 0 && !options.autoplay) {
        std::fprintf(stderr, "floe: --continues needs --level N or --autoplay\n");
        return 2;
    }
    if (options.autoplay && options.level < 0 && !options.scene.empty()) {
        std::fprintf(stderr, "floe: --autoplay without --level plays the game from its start; no --scene\n");
        return 2;
    }
    // The checker is created only in RunGame's level branch.
    if (options.check && options.level < 0) {
        std::fprintf(stderr, "floe: --check needs --level N\n");
        return 2;
    }
    // RunGame looks at the level first, so the scene would be dropped silently.
    if (options.level >= 0 && !options.scene.empty()) {
        std::fprintf(stderr, "floe: --level and --scene each choose the first scene; give one\n");
        return 2;
    }
    // PlaySetup prefers autoplay to moves, so giving both would lose the moves without notice.
    if (options.level >= 0 && drivers > 1) {
        std::fprintf(stderr, "floe: --level takes one of --moves, --autoplay and --script\n");
        return 2;
    }
    // In a headless run RunGame tests for the match before the level, so the level's own frame
    // loop would not run.
    if (!options.match.empty() && (options.level >= 0 || options.autoplay || !options.script.empty())) {
        std::fprintf(stderr, "floe: --match plays its own match; no --level, --autoplay or --script\n");
        return 2;
    }
    if (options.editor >= 0 && (options.level >= 0 || !options.scene.empty())) {
        std::fprintf(stderr, "floe: --editor, --level and --scene each choose the first page; give one\n");
        return 2;
    }
    // RunGame's editor branch configures neither the lobby's autoplay nor a play driver.
    if (options.editor >= 0 && (options.autoplay || !options.moves.empty())) {
        std::fprintf(stderr, "floe: --editor takes no --autoplay or --moves (a --script drives it)\n");
        return 2;
    }
    // A window runs on the real clock and RunRealTime, and reads none of these three.
    if ((options.realtime || options.now || options.tz) && !options.headless) {
        std::fprintf(stderr, "floe: --realtime, --now and --tz need --headless\n");
        return 2;
    }
    // Must come before RunGame, which loads the level data for --level and --editor. Any code but
    // 0 ends the run here.
    if (!levelsDir.empty())
        if (int code = UseLevelsDir(levelsDir)) return code;
    return floe::RunGame(options);
}
