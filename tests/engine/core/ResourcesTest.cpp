/*
 * Checks how resources are found and read below one assets folder, and how settings are loaded
 * from there. Each test builds its own temporary folder, points the static Resources root at it
 * and resets the root afterwards. Failures come back as an empty optional or an empty JSON object,
 * and a LogCapture shows which line was logged and how severe it was. SettingsOverlayTest adds a
 * data folder beside the assets, whose settings files are merged over the shipped ones.
 */
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using engine::Resources;

// An assets folder of our own, with a file beside it that no resource path may reach.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir_ / "assets");
        Write("outside.txt", "secret");
        Resources::SetRoot(dir_ / "assets");
    }
    // The root is static, so without this later tests would look in this test's temporary folder.
    void TearDown() override { Resources::ResetRoot(); }

    void Write(const fs::path& relative, const std::string& bytes) {
        fs::path file = dir_ / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps newlines and byte marks exactly as given. The temporary stream is
        // closed at the end of the statement, so the file is complete when Write returns.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void WriteAsset(const fs::path& relative, const std::string& bytes) { Write("assets" / relative, bytes); }

    support::TempDir dir_{"floe-resources"};
};

TEST_F(ResourcesTest, ReadsTextAndBytes) {
    WriteAsset("text/StringTable.csv", "\xEF\xBB\xBFkey,value\n");
    WriteAsset("text/Plain.txt", "no mark");
    // The explicit length is needed because the data begins with a zero byte, where a plain
    // literal would end.
    WriteAsset("Data.Root.bin", std::string("\x00\x01\xEF\xBB\xBF\xFF", 6));

    EXPECT_EQ(Resources::ReadText("text/StringTable.csv"), "key,value\n");
    EXPECT_EQ(Resources::ReadText("text/Plain.txt"), "no mark");
    EXPECT_EQ(Resources::ReadBytes("Data.Root.bin"),
              (std::vector<uint8_t>{0x00, 0x01, 0xEF, 0xBB, 0xBF, 0xFF}));
    // Bytes are bytes: the mark is only dropped from text.
    EXPECT_EQ(Resources::ReadBytes("text/StringTable.csv")->size(), 13u);
    // A leading dot and a doubled slash are tidied away, not refused.
    EXPECT_EQ(Resources::ReadText("./text//Plain.txt"), "no mark");
    EXPECT_TRUE(Resources::Exists("Data.Root.bin"));
}

TEST_F(ResourcesTest, MatchesNamesWithoutRegardToCase) {
    WriteAsset("Templates/SpecialCreator.json", "creator");
    WriteAsset("Templates/a.txt", "lower");
    // Two names that differ only in case need a file system that tells them apart.
    WriteAsset("Templates/A.txt", "upper");
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    // Folder names are folded as well as file names. For templates/a.TXT both files match once
    // folded, and A.txt sorts before a.txt, so its text is the one read. The extension is part of
    // the name: leaving it off finds nothing.
    const Case cases[] = {
        {"Templates/SpecialCreator.json", "creator"},
        {"templates/specialcreator.json", "creator"},
        {"TEMPLATES/SPECIALCREATOR.JSON", "creator"},
        {"Templates/a.txt", "lower"},  // an exact match wins over a folded one
        {"Templates/A.txt", "upper"},
        {"templates/a.TXT", "upper"},  // folded matches are taken in name order
        {"templates/specialcreator", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Resources::ReadText(c.path), c.text);
    }
    EXPECT_TRUE(Resources::Exists("tEmPlAtEs/SpecialCreator.JSON"));
}

TEST_F(ResourcesTest, MissingResourceIsNoneAndOneWarning) {
    WriteAsset("text/Plain.txt", "x");
    engine::LogCapture log;
    EXPECT_FALSE(Resources::ReadText("text/Missing.txt"));
    EXPECT_FALSE(Resources::ReadBytes("nowhere/Data.Root.MASTER.bin"));
    EXPECT_FALSE(Resources::ReadText("text"));                 // a folder is not a resource
    EXPECT_FALSE(Resources::ReadText("text/Plain.txt/more"));  // nor is a path through a file
    EXPECT_EQ(log.Messages(LogType::Warning),
              (std::vector<std::string>{
                  "Resource not found: text/Missing.txt", "Resource not found: nowhere/Data.Root.MASTER.bin",
                  "Resource not found: text", "Resource not found: text/Plain.txt/more"}));
    // Four entries in total, so nothing else was logged beside the four warnings.
    EXPECT_EQ(log.Entries().size(), 4u);

    log.Clear();
    // Asking whether a missing resource exists is an ordinary question, so unlike a read it logs
    // nothing.
    EXPECT_FALSE(Resources::Exists("text/Missing.txt"));
    EXPECT_FALSE(Resources::Exists("text"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheAssetsFolder) {
    const std::string outside = (dir_ / "outside.txt").string();
    // The second path steps back to the root and then out of it, and is refused although no text
    // folder exists here. The absolute path names a file that is really there, so a refusal cannot
    // be mistaken for a missing file. The last one needs its length given, as it has a zero byte
    // in the middle.
    const std::string paths[] = {
        "../outside.txt", "text/../../outside.txt", "./..//outside.txt", outside, "/etc/hostname", "", ".",
        "text/..",        std::string("a\0b", 3)};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::LogCapture log;
        EXPECT_FALSE(Resources::ReadText(path));
        EXPECT_FALSE(Resources::ReadBytes(path));
        EXPECT_FALSE(Resources::Exists(path));
        // One error from each of the three calls. Exists logs here too, though it stays silent
        // about a resource that is merely missing.
        EXPECT_EQ(log.Count(LogType::Error), 3u);
        EXPECT_TRUE(
            log.Contains(LogType::Error, "Resource path refused (outside the assets folder): " + path));
        // A refused path is not looked up afterwards, or a "not found" warning would follow.
        EXPECT_EQ(log.Count(LogType::Warning), 0u);
    }
}

TEST_F(ResourcesTest, LoadsSettingsAsOrderedObjects) {
    WriteAsset("settings/LSPoolSetting.json",
               "\xEF\xBB\xBF{\"pools\":[{\"name\":\"Crash_r\",\"count\":4}],\"a\":1}");
    engine::LogCapture log;
    // The caller gives the bare name; the settings folder and .json are added, case is ignored,
    // and the byte mark is dropped before parsing.
    nlohmann::ordered_json settings = Resources::LoadSettings("lspoolsetting");
    // The member pools stays ahead of a, as in the file.
    EXPECT_EQ(settings.dump(), R"({"pools":[{"name":"Crash_r","count":4}],"a":1})");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourcesTest, BadSettingsGiveAnEmptyObjectAndOneLine) {
    WriteAsset("settings/Broken.json", "{\n  \"a\": 1,\n  \"b\": [1, 2,]\n}");
    WriteAsset("settings/List.json", "[1, 2]");
    WriteAsset("settings/Empty.json", "");
    struct Case {
        const char* name;
        LogType type;
        std::string message;
    };
    // A missing file is a warning, while a file that is there but unusable is an error. Position
    // 3:14 is the closing bracket after the trailing comma on the third line. The last name is
    // refused for its dots, even though settings/../outside.json would resolve to a place still
    // within the assets folder.
    const Case cases[] = {
        {"LSSoundSettings", LogType::Warning,
         "Settings not found: settings/LSSoundSettings.json (using empty settings)"},
        {"Broken", LogType::Error,
         "Settings malformed: settings/Broken.json at 3:14: syntax error while parsing value - unexpected "
         "']'; "
         "expected '[', '{', or a literal (using empty settings)"},
        {"List", LogType::Error,
         "Settings malformed: settings/List.json is not a JSON object (using empty settings)"},
        {"Empty", LogType::Error,
         "Settings malformed: settings/Empty.json at 1:1: syntax error while parsing value - unexpected end "
         "of "
         "input; expected '[', '{', or a literal (using empty settings)"},
        {"../outside", LogType::Error,
         "Resource path refused (outside the assets folder): settings/../outside.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        // Callers get an object in every case, never null or an array, so they can look up members
        // without checking first.
        EXPECT_EQ(Resources::LoadSettings(c.name), nlohmann::ordered_json::object());
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].type, c.type);
        EXPECT_EQ(log.Entries()[0].message, c.message);
    }
}

TEST_F(ResourcesTest, DefaultRootComesFromTheEnvironmentOrTheBuild) {
    const char* saved = std::getenv("FLOE_ASSETS_DIR");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv or
    // unsetenv.
    std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;

    setenv("FLOE_ASSETS_DIR", (dir_ / "assets").c_str(), 1);
    // SetUp fixed the root by hand, so it has to be reset before the environment counts, and again
    // after the variable changes.
    Resources::ResetRoot();
    EXPECT_EQ(Resources::Root(), dir_ / "assets");
    unsetenv("FLOE_ASSETS_DIR");
    Resources::ResetRoot();
    // This is the macro set by the build, not the environment variable of the same name.
    EXPECT_EQ(Resources::Root(), fs::path(FLOE_ASSETS_DIR));

    // If the variable was not set before, the unsetenv above has already restored that state.
    if (previous) setenv("FLOE_ASSETS_DIR", previous->c_str(), 1);
}

}  // namespace

// The data folder's settings/NAME.json overlays the asset member by member.
class SettingsOverlayTest : public ResourcesTest {
  protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        // The folder itself is not created here; WriteOverlay makes it when a test needs one.
        engine::DataFolder::SetPath(dir_ / "data");
    }
    void TearDown() override {
        engine::DataFolder::Reset();
        ResourcesTest::TearDown();
    }
    void WriteOverlay(const std::string& name, const std::string& bytes) {
        Write("data/settings/" + name + ".json", bytes);
    }
};

// Objects merge at every depth: nested keeps a, takes b as 5 and gains c. An array is replaced
// whole, so list becomes [9], not [9,2,3]. Members of the asset keep their places and new ones
// such as extra go to the end.
TEST_F(SettingsOverlayTest, MergesMemberByMemberOverTheAsset) {
    WriteAsset("settings/ServerTime.json",
               R"({"ntpHost":"pool.ntp.org","ntpPort":123,"nested":{"a":1,"b":2},"list":[1,2,3]})");
    WriteOverlay("ServerTime",
                 "\xEF\xBB\xBF"
                 R"({"ntpPort":40123,"nested":{"b":5,"c":6},"list":[9],"extra":true})");
    engine::LogCapture log;
    EXPECT_EQ(
        Resources::LoadSettings("ServerTime").dump(),
        R"({"ntpHost":"pool.ntp.org","ntpPort":40123,"nested":{"a":1,"b":5,"c":6},"list":[9],"extra":true})");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SettingsOverlayTest, MalformedOverlayIsLoggedAndIgnored) {
    WriteAsset("settings/Network.json", R"({"pinger":"auto","deadlineFactor":6})");
    struct Case {
        const char* overlay;
        const char* message;
    };
    const std::string file = (dir_ / "data" / "settings" / "Network.json").string();
    // The overlay's path is known only at run time, so {FILE} stands in for it until the loop
    // fills it in. The first message stops after the line number, leaving the column and the
    // parser's wording unchecked.
    const Case cases[] = {
        {R"({"pinger":"icmp",)", "Settings overlay malformed: {FILE} at 1:"},
        {R"(["pinger"])", "Settings overlay malformed: {FILE} is not a JSON object (ignored)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlay);
        WriteOverlay("Network", c.overlay);
        engine::LogCapture log;
        // A bad overlay leaves the asset's settings whole, unlike a bad asset, which gives an
        // empty object.
        EXPECT_EQ(Resources::LoadSettings("Network").dump(), R"({"pinger":"auto","deadlineFactor":6})");
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].type, LogType::Error);
        std::string expected = c.message;
        // 6 is the length of {FILE}.
        expected.replace(expected.find("{FILE}"), 6, file);
        EXPECT_TRUE(log.Entries()[0].message.starts_with(expected)) << log.Entries()[0].message;
        EXPECT_TRUE(log.Entries()[0].message.ends_with("(ignored)")) << log.Entries()[0].message;
    }
}

TEST_F(SettingsOverlayTest, OverlayWithoutAssetAndRefusedNames) {
    WriteOverlay("OnlyHere", R"({"a":1})");
    // This is where data/settings/../outside.json would lead, so the last check fails if the name
    // is refused for the asset but still used for the overlay.
    Write("data/outside.json", R"({"leaked":true})");
    {
        engine::LogCapture log;
        EXPECT_EQ(Resources::LoadSettings("OnlyHere").dump(), R"({"a":1})");
        EXPECT_EQ(log.Count(LogType::Warning), 1u);  // the asset is still missing
    }
    EXPECT_EQ(Resources::LoadSettings("../outside"), nlohmann::ordered_json::object());
}
