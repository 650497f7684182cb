// The device clock and server time flags of the headless game: --now and --tz set the fixed clock,
// --server-time prints its states, and bad values stop the game with exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/NetTest.h"
#include "support/TempDir.h"

namespace {

struct FloeRun {
    int code = -1;
    std::string out, err;
};

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// env: assignments put before the command ("NAME='value'").
FloeRun Floe(const support::TempDir& dir, const std::string& args, const std::string& env = "") {
    // Both files lie in the data folder itself and are overwritten by each run, so their text is
    // read into the result before the next call.
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    const std::string command = env + " '" + FLOE_BINARY + "' --data-dir '" + dir.Path().string() + "' " +
                                args + " >'" + out + "' 2>'" + err + "'";
    FloeRun run;
    const int status = std::system(command.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

TEST(TimeFlags, BadValuesAndAWindowedRunExitWithTwo) {
    support::TempDir dir("floe-flags");
    // The first nine have a bad value: a date without a time, a time without the Z, month 13, hour
    // 24, an offset without a sign, one with a single hour digit, one past +14:00, one with 60
    // minutes and an unknown time source. The last three have good values but lack --headless.
    const char* cases[] = {
        "--headless --frames 1 --now 2024-05-16",
        "--headless --frames 1 --now 2024-05-16T06:00:00",
        "--headless --frames 1 --now 2024-13-16T06:00:00Z",
        "--headless --frames 1 --now 2024-05-16T24:00:00Z",
        "--headless --frames 1 --tz 09:00",
        "--headless --frames 1 --tz +9:00",
        "--headless --frames 1 --tz +14:30",
        "--headless --frames 1 --tz +05:60",
        "--headless --frames 1 --server-time ntp",
        "--frames 1 --now 2024-05-16T06:00:00Z",
        "--frames 1 --tz +01:00",
        "--frames 1 --realtime",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const FloeRun run = Floe(dir, args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("floe: --"), std::string::npos) << run.err;
        // No state line may come out, so the game has to stop before it reports any server time.
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(TimeFlags, WithNowTheServerTimeStaysInvalidAtTheDeviceTime) {
    support::TempDir dir("floe-flags");
    const FloeRun run =
        Floe(dir, "--headless --frames 30 --server-time google --now 2024-05-16T06:00:00Z --tz -05:30");
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const auto json = nlohmann::json::parse(line);
    EXPECT_EQ(json["state"], "Invalid");
    EXPECT_EQ(json["frame"], 1);
    // The first 20 characters run up to and including the dot, so the fraction of a second is left
    // open. The time is still 06:00 although --tz is -05:30: the offset does not shift the server
    // time.
    EXPECT_EQ(json["serverTime"].get<std::string>().substr(0, 20), "2024-05-16T06:00:00.");
    EXPECT_FALSE(std::getline(lines, line)) << "one state only, nothing fetched: " << line;
    EXPECT_EQ(run.err.find("Get ServerTime!"), std::string::npos);
}

TEST(TimeFlags, RealtimePacesHeadlessFramesToTheWallClock) {
    support::TempDir dir("floe-flags");
    // The steady clock is not moved by changes to the system time. Just a lower limit is checked,
    // as start-up adds to the time and a slow machine must not fail the test.
    const auto start = std::chrono::steady_clock::now();
    const FloeRun run = Floe(dir, "--headless --realtime --frames 15");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_GE(seconds, 0.25);  // 15 frames at 60 a second
}

// An assets folder for the run: links to the game's assets and built level data, with the named
// settings written over them (what the data folder's overlay does for a player's build).
std::string AssetsWith(const support::TempDir& dir, const std::map<std::string, nlohmann::json>& settings) {
    namespace fs = std::filesystem;
    const fs::path root = dir / "assets";
    // A real folder, not a link, because files are written into it below. For the same reason the
    // loop that follows leaves out both source folders' own settings.
    fs::create_directories(root / "settings");
    // create_symlink throws if the name is already taken, so apart from "settings" the two source
    // folders must not share a name.
    for (const fs::path& from : {fs::path(FLOE_ASSETS_DIR), fs::path(FLOE_GENERATED_ASSETS_DIR)})
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.path().filename() != "settings")
                fs::create_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(FLOE_ASSETS_DIR) / "settings")) {
        const std::string name = entry.path().stem().string();
        // A link made here would be followed by the write below, which would then overwrite the
        // game's real settings file.
        if (settings.count(name)) continue;
        fs::create_symlink(entry.path(), root / "settings" / entry.path().filename());
    }
    // Each given setting becomes the whole file. Nothing is merged, so keys that are not named
    // here are absent from this run.
    for (const auto& [name, json] : settings)
        std::ofstream(root / "settings" / (name + ".json")) << json.dump();
    return "FLOE_ASSETS_DIR='" + root.string() + "'";
}

// Every line of standard output has to be JSON. Any other text makes parse throw, which fails the
// test.
std::vector<nlohmann::json> States(const std::string& out) {
    std::vector<nlohmann::json> states;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) states.push_back(nlohmann::json::parse(line));
    return states;
}

TEST(TimeFlags, ServerTimeGetsValidFromALoopbackSntpServer) {
    support::TempDir dir("floe-sntp");
    support::UdpResponder responder([](const std::vector<uint8_t>&) {
        std::vector<uint8_t> r(48, 0);
        r[0] = 0x24;  // version 4, server
        r[1] = 2;
        // The transmit time of the SNTP reply, at bytes 40 to 47. The first four bytes count
        // seconds since 1900: 0xE98B9900 is 3918240000, and less the 2208988800 seconds up to 1970
        // that gives 1709251200, midnight on 2024-03-01. The last four are the fraction, where
        // 0x80000000 is one half, hence the .500Z below.
        const uint8_t transmit[8] = {0xE9, 0x8B, 0x99, 0x00, 0x80, 0x00, 0x00, 0x00};
        std::copy(transmit, transmit + 8, r.begin() + 40);
        return r;
    });
    // The responder has to exist first, as its port goes into the settings file.
    const std::string env =
        AssetsWith(dir, {{"ServerTime", {{"ntpHost", "127.0.0.1"}, {"ntpPort", responder.port()}}},
                         {"Network", {{"pinger", "sntp"}}}});
    // --realtime spreads the 90 frames over about 1.5 seconds, which gives the replies time to
    // arrive before the run ends.
    const FloeRun run = Floe(dir, "--headless --realtime --frames 90 --server-time google", env);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto states = States(run.out);
    // States are printed when they change, so two lines mean that the first fetch succeeded
    // without falling back to another state.
    ASSERT_EQ(states.size(), 2u) << run.out;
    EXPECT_EQ(states[0]["state"], "Receiving");
    EXPECT_EQ(states[1]["state"], "Valid");
    EXPECT_EQ(states[1]["serverTime"], "2024-03-01T00:00:00.500Z");
    EXPECT_NE(run.err.find("Get ServerTime!"), std::string::npos);
    EXPECT_NE(run.err.find("Success! >> 0"), std::string::npos);
    EXPECT_EQ(responder.heard(), 2);  // the reachability probe, then the fetch
}

TEST(TimeFlags, ServerTimeGetsValidFromALoopbackHttpsTimeService) {
    support::TempDir dir("floe-https-time");
    support::TestCertificates certs;
    certs.WriteCaPem(dir / "ca.pem");
    support::LoopbackServer<httplib::SSLServer> service(certs.server(), certs.serverKey());
    // The reply is plain digits from year to second with a line end after them, which the game has
    // to accept. It has no fraction, so the expected time ends in .000Z.
    service.server.Get("/api/time.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("20240301000000\n", "text/plain");
    });
    service.Start();
    // The certificate comes from the test's own authority, so the run is given that authority's
    // file as its CA bundle to let the HTTPS connection succeed.
    const std::string env = AssetsWith(
        dir, {{"ServerTime", {{"timeServiceBase", "https://127.0.0.1:" + std::to_string(service.port())}}},
              {"Network", {{"caBundle", (dir / "ca.pem").string()}}}});
    const FloeRun run = Floe(dir, "--headless --realtime --frames 90 --server-time larkspire", env);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto states = States(run.out);
    ASSERT_EQ(states.size(), 2u) << run.out << run.err;
    EXPECT_EQ(states[0]["state"], "Receiving");
    EXPECT_EQ(states[1]["state"], "Valid");
    EXPECT_EQ(states[1]["serverTime"], "2024-03-01T00:00:00.000Z");
}

}  // namespace
