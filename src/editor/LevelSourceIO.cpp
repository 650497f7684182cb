/*
 * Reads levels of a set's first theme from JSON source files and writes edited ones back,
 * rebuilding the level assets afterwards. A level being saved is turned into source text, parsed
 * again as a compile would, and checked inside the loaded set; files are touched only after that
 * passes. If a later write or the asset build fails, the old file texts are put back. Load, Save
 * and SaveNew each load the set from disk anew, so no level data is held between calls. The one
 * piece of shared state is the chosen levels folder, which decides where Game() points.
 */
#include "editor/LevelSourceIO.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "leveldata/CakeInfoRecords.h"
#include "leveldata/DataContainer.h"
#include "leveldata/LevelCompiler.h"
#include "leveldata/LevelJson.h"
#include "leveldata/Theme.h"

namespace fs = std::filesystem;
using engine::json::Json;

namespace {

// Handed out by reference, so the setter assigns through it and the getter reads the same object.
// Empty until a folder has been set.
fs::path& StoredLevelsDir() {
    static fs::path dir;
    return dir;
}

// Binary mode keeps line endings as they are, so text read here can be written back byte for byte
// when a save is undone. A file that cannot be opened gives nullopt, which differs from an empty
// file's empty text.
std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Through a temporary file beside it and a rename, so the file is either the old or the new one.
bool WriteAtomically(const fs::path& file, const std::string& text, std::string& error) {
    fs::path temp = file;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            std::error_code ignored;
            // The open also fails when a folder has the temporary name; fs::remove would delete
            // that folder if it were empty, so folders are left alone.
            if (!fs::is_directory(temp, ignored)) fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        // The message is built before this call because it reuses ec and overwrites the rename's
        // error.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// The declared names of a board entry's parameter members, in the order sources write them.
using Names = std::vector<std::pair<const char*, const char*>>;
const Names kEntityNames = {{"s", "strength"},    {"c", "color"},       {"p", "info"},
                            {"f", "fallbackTime"}, {"pt", "portalType"}, {"pi", "portalIndex"}};
const Names kPresetNames = {{"i", "index"}, {"c", "color"}, {"x", "posx"}, {"y", "posy"}};

// A short-named parameter text as the object in declared names that sources hold; a text that is
// not such an object stays a text.
Json DeclaredParam(const std::string& text, const Names& names) {
    // With the entity names, {"s":1,"c":2} becomes {"strength":1,"color":2}. The result follows
    // the table's order, not the text's.
    auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) return text;
    Json out = Json::object();
    for (const auto& [shortName, declared] : names) {
        auto it = parsed->find(shortName);
        if (it == parsed->end()) continue;
        // Compared as a string_view because comparing the raw pointers would test addresses
        // instead of characters.
        if (std::string_view(shortName) == "p" && it->is_string()) {
            // An info that is itself an object reads best as one; levelc writes it back as text.
            auto info = engine::json::Parse(it->get<std::string>());
            out[declared] = info && info->is_object() ? *info : *it;
        } else {
            out[declared] = *it;
        }
    }
    // Each member found adds one to out, so a smaller size means some short name is not in the
    // table. {"s":1,"z":2} yields one member against two, and the whole text is kept rather than
    // losing "z".
    if (out.size() != parsed->size()) return text;  // a member sources cannot name: keep the text
    return out;
}

Json SourceJson(const Data::Level& level, const Json* order) {
    Json json = Data::LevelJson::ToJson(level);
    // Sources name an entry's layer and kind, and a goal's three numbers, even when they are 0.
    if (auto board = json.find("boardDatas"); board != json.end())
        for (Json& cell : *board)
            if (auto entries = cell.find("entityDatas"); entries != cell.end())
                for (Json& entry : *entries) {
                    // The entry is rebuilt from layer, index, startPiece and param alone; another
                    // member would not survive. A false startPiece is left out.
                    Json out = Json::object({{"layer", entry.value("layer", 0)}, {"index", entry.value("index", 0)}});
                    if (entry.value("startPiece", false)) out["startPiece"] = true;
                    if (auto param = entry.find("param"); param != entry.end())
                        out["param"] = param->is_string() ? DeclaredParam(param->get<std::string>(), kEntityNames) : *param;
                    // Assigned last, since param is an iterator into the old entry and must be
                    // read before it is replaced.
                    entry = std::move(out);
                }
    if (auto missions = json.find("missionDatas"); missions != json.end())
        for (Json& mission : *missions)
            mission = Json::object({{"missionIndex", mission.value("missionIndex", 0)},
                                    {"missionType", mission.value("missionType", 0)},
                                    {"missionCount", mission.value("missionCount", 0)}});
    if (auto presets = json.find("prePieceDatas"); presets != json.end())
        for (Json& preset : *presets)
            if (auto param = preset.find("param"); param != preset.end() && param->is_string())
                *param = DeclaredParam(param->get<std::string>(), kPresetNames);
    if (!order || !order->is_object()) return json;
    // The members in the order of the file being replaced, new ones after them.
    Json ordered = Json::object();
    // With an old file ordered b, a, z and a level holding a, b, c, the result is b, a, c: z is
    // dropped because the level no longer has it, and c follows in the second loop. Keeping the
    // order keeps a saved file's differences small.
    for (auto it = order->begin(); it != order->end(); ++it)
        if (auto found = json.find(it.key()); found != json.end()) ordered[it.key()] = *found;
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!ordered.contains(it.key())) ordered[it.key()] = *it;
    return ordered;
}

// One line with the spaces of the shipped sources: {"layer": 0, "param": {"strength": 1}}.
std::string Spaced(const Json& json) {
    if (json.is_object()) {
        std::string out = "{";
        for (auto it = json.begin(); it != json.end(); ++it)
            out += (it == json.begin() ? "" : ", ") + Json(it.key()).dump() + ": " + Spaced(*it);
        return out + "}";
    }
    if (json.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < json.size(); ++i) out += (i ? ", " : "") + Spaced(json[i]);
        return out + "]";
    }
    // The replace handler swaps invalid UTF-8 in a value for a replacement character, where the
    // default would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Format(const Json& json) {
    // As the shipped sources stand: a member on one line when it fits, a list one element a line
    // (a board cell a line), two spaces of indentation.
    constexpr size_t kLine = 100;
    std::string out = "{";
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        out += first ? "\n" : ",\n";
        first = false;
        const std::string key = "  " + Json(it.key()).dump() + ": ";
        const std::string line = Spaced(*it);
        // The limit counts the indented key but not the trailing comma. The key "a" takes 7
        // characters with its indentation and colon, so its value may be up to 93 long. The board
        // is split whatever its length, so that one edited cell changes one line.
        if (it.key() != "boardDatas" && key.size() + line.size() <= kLine) {
            out += key + line;
        } else if (it->is_array()) {
            out += key + "[";
            for (size_t i = 0; i < it->size(); ++i) out += (i ? ",\n    " : "\n    ") + Spaced((*it)[i]);
            out += it->empty() ? "]" : "\n  ]";
        } else {
            // Reached by objects and scalars that are too long for one line. dump indents from
            // column 0, so two spaces are added after each line break to fit the value one level
            // deep. Breaks inside strings are escaped by dump and are not affected.
            std::string value = it->dump(2, ' ', false, Json::error_handler_t::replace), indented;
            for (char c : value) {
                indented += c;
                if (c == '\n') indented += "  ";
            }
            out += key + indented;
        }
    }
    return out + "\n}\n";
}

// The level as levelc reads it back from its source text: what a save would compile to.
std::shared_ptr<Data::Level> ReadBack(const std::string& text, std::vector<std::string>& errors) {
    auto json = engine::json::Parse(text);
    if (!json) {
        errors.push_back("the written level is not JSON");
        return nullptr;
    }
    // The lone level is wrapped in a root with one theme because the records step works on a whole
    // root. Paths in its messages therefore say levels[0], whichever level is being saved.
    Json root = Json::object({{"themes", Json::array({Json::object({{"levels", Json::array({*json})}})})}});
    for (const auto& issue : tools::WriteCakeInfoRecords(root)) errors.push_back(issue.path + ": " + issue.message);
    // Tests the caller's whole list, so the list must be empty on entry or a good level is
    // refused.
    if (!errors.empty()) return nullptr;
    auto level = std::make_shared<Data::Level>();
    try {
        Data::LevelJson::FromJson(root["themes"][0]["levels"][0], *level, "level");
    } catch (const Data::LevelJsonError& e) {
        errors.push_back(e.what());
        return nullptr;
    }
    return level;
}

// Where a record of the set came from; empty when it stands inline in another file.
fs::path OriginFile(const tools::CompiledSet& set, const std::string& path) {
    for (const auto& [member, file] : set.origins)
        if (member == path) return file;
    return {};
}

// Must match the paths in the set's origins character for character, since OriginFile compares
// whole strings; level 3 is "themes[0].levels[3]".
std::string LevelPath(int index) {
    return "themes[0].levels[" + std::to_string(index) + "]";
}

std::vector<std::string> IssueTexts(const std::vector<tools::LevelIssue>& issues) {
    std::vector<std::string> out;
    for (const auto& issue : issues) out.push_back(issue.Text());
    return out;
}

// Member paths name the level by its place; the designer reads the cell numbers in them.
std::vector<std::string> CheckSet(const Data::Root& root) {
    std::vector<std::string> out;
    for (const auto& issue : tools::LevelCompiler::Check(root)) out.push_back(issue.path + ": " + issue.message);
    return out;
}

}  // namespace

LevelSourceIO::LevelSourceIO(fs::path levelsDir, std::string set, fs::path assetsDir)
    : levelsDir_(std::move(levelsDir)), set_(std::move(set)), assetsDir_(std::move(assetsDir)) {}

LevelSourceIO LevelSourceIO::Game() {
    // An empty postfix selects the MASTER set. With a chosen levels folder, sources and built
    // assets both live there; otherwise sources come from the assets folder and built files go to
    // the generated one.
    std::string set = Root::GetPostfix().empty() ? "MASTER" : Root::GetPostfix();
    if (!LevelsDir().empty()) return LevelSourceIO(LevelsDir(), set, LevelsDir());
    return LevelSourceIO(fs::path(FLOE_ASSETS_DIR) / "levels", set, FLOE_GENERATED_ASSETS_DIR);
}

void LevelSourceIO::LevelsDir(const fs::path& dir) {
    StoredLevelsDir() = dir;
    // The data container gets the same folder, so that it and the editor do not end up on
    // different ones.
    data_container::SetLevelsDir(dir.string());
}

const fs::path& LevelSourceIO::LevelsDir() {
    return StoredLevelsDir();
}

// An empty answer means the folder is accepted; otherwise the text is the reason. One subfolder
// with a root.json is enough. A folder that cannot be listed yields no entries and ends in the
// second message.
std::string LevelSourceIO::CheckLevelsDir(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return dir.string() + " is not a folder";
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_directory() && fs::exists(entry.path() / "root.json")) return "";
    return dir.string() + " holds no level set (a folder such as MASTER with a root.json)";
}

int LevelSourceIO::LevelCount(std::string* error) const {
    auto set = tools::LevelCompiler::Load(levelsDir_ / set_, false);
    if (!set.root || set.root->ThemeCount() == 0) {
        // The caller may pass no error string. A failure is -1 because 0 is a valid count for a
        // theme without levels.
        if (error) *error = set.issues.empty() ? "the set has no theme" : set.issues.front().Text();
        return -1;
    }
    return (*set.root->themes)[0]->LevelCount();
}

LevelSourceIO::Loaded LevelSourceIO::Load(int index) const {
    Loaded out;
    auto set = tools::LevelCompiler::Load(levelsDir_ / set_, false);
    if (!set.root) {
        out.error = set.issues.empty() ? "cannot read " + (levelsDir_ / set_).string() : set.issues.front().Text();
        return out;
    }
    if (set.root->ThemeCount() == 0) {
        out.error = "the set " + set_ + " has no theme";
        return out;
    }
    const Data::Theme& theme = *(*set.root->themes)[0];
    out.count = theme.LevelCount();
    if (index < 0 || index >= out.count) {
        out.error = "level " + std::to_string(index) + " is not in the theme (0.." + std::to_string(out.count - 1) + ")";
        return out;
    }
    // A copy, so that edits do not reach the loaded set, which is local to this call. The link to
    // the theme is cleared for the same reason: the theme belongs to that set.
    out.level = std::make_shared<Data::Level>(*(*theme.levels)[index]);
    out.level->theme = nullptr;
    // Stays empty for a level written inline in another file. Such a level loads, but Save refuses
    // it.
    out.file = OriginFile(set, LevelPath(index));
    return out;
}

std::string LevelSourceIO::SourceText(const Data::Level& level) {
    return Format(SourceJson(level, nullptr));
}

std::vector<std::string> LevelSourceIO::Save(int index, const Data::Level& level) const {
    auto set = tools::LevelCompiler::Load(levelsDir_ / set_, false);
    if (!set.root) return IssueTexts(set.issues);
    if (set.root->ThemeCount() == 0) return {"the set " + set_ + " has no theme"};
    Data::Theme& theme = *(*set.root->themes)[0];
    if (index < 0 || index >= theme.LevelCount())
        return {"level " + std::to_string(index) + " is not in the theme; SaveNew adds levels"};
    const fs::path file = OriginFile(set, LevelPath(index));
    if (file.empty()) return {"level " + std::to_string(index) + " stands inside another file; edit that file"};

    // The old text serves twice: its member order shapes the new text, and it is what gets
    // restored if the build fails. If it is not valid JSON, the save goes on with the default
    // order.
    const auto old = ReadText(file);
    if (!old) return {"cannot read " + file.string()};
    auto oldJson = engine::json::Parse(*old);
    const std::string text = Format(SourceJson(level, oldJson ? &*oldJson : nullptr));

    // Check what the text compiles to, in the set, before anything is written.
    std::vector<std::string> errors;
    auto readBack = ReadBack(text, errors);
    if (!readBack) return errors;
    (*theme.levels)[index] = readBack;
    // The edited level has taken its place in the loaded set, and the whole set is checked, so an
    // issue in another level also stops this save.
    errors = CheckSet(*set.root);
    if (!errors.empty()) return errors;

    std::string error;
    if (!WriteAtomically(file, text, error)) return {error};
    // The build is handed the levels folder rather than the loaded set, so the new text must be on
    // disk first. It covers the folder as a whole, not just this set.
    auto built = tools::LevelCompiler::BuildAll(levelsDir_, assetsDir_);
    if (!built.empty()) {
        errors = IssueTexts(built);
        // The build's issues are collected first; if restoring the old text fails too, that error
        // joins them.
        if (!WriteAtomically(file, *old, error)) errors.push_back(error);
        return errors;
    }
    engine::Log::Info("LevelSourceIO.Save : " + file.string());
    return {};
}

LevelSourceIO::SavedNew LevelSourceIO::SaveNew(int index, const Data::Level& level) const {
    SavedNew out;
    auto set = tools::LevelCompiler::Load(levelsDir_ / set_, false);
    if (!set.root) {
        out.errors = IssueTexts(set.issues);
        return out;
    }
    if (set.root->ThemeCount() == 0) {
        out.errors = {"the set " + set_ + " has no theme"};
        return out;
    }
    Data::Theme& theme = *(*set.root->themes)[0];
    const int count = theme.LevelCount();
    // Appending is the only place allowed, so existing levels keep their indices. With 12 levels
    // (0 to 11), only index 12 is accepted.
    if (index != count) {
        out.errors = {"a new level goes after the last one: level " + std::to_string(count) + ", not " +
                      std::to_string(index)};
        return out;
    }
    const fs::path themeFile = OriginFile(set, "themes[0]");
    if (themeFile.empty()) {
        out.errors = {"the theme stands inside root.json; give it a theme.json to add levels"};
        return out;
    }
    if (!theme.episodes || theme.episodes->empty()) {
        out.errors = {"the theme has no episode to count the level in"};
        return out;
    }
    const int lastEpisode = static_cast<int>(theme.episodes->size()) - 1;
    const std::string episodePath = "themes[0].episodes[" + std::to_string(lastEpisode) + "]";
    // Empty when the episode is written inside the theme file; the count is then changed in the
    // theme's JSON and no separate episode file is written.
    const fs::path episodeFile = OriginFile(set, episodePath);

    // The next free file name and key.
    const fs::path dir = themeFile.parent_path();
    int number = 0;
    const std::regex fileName(R"(level(\d+)\.json)");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::smatch m;
        const std::string name = entry.path().filename().string();
        // Takes the highest number and does not fill gaps: level01 and level03 lead to level04.
        // Two digits are a minimum width, so level99 is followed by level100.
        if (std::regex_match(name, m, fileName)) number = std::max(number, std::stoi(m[1].str()));
    }
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.json", number + 1);
    out.file = dir / name;
    int keyNumber = 0;
    const std::regex keyName(R"(Level_(\d+))");
    // Keys are compared across all themes of the set, while file names only matter within the
    // theme's folder.
    for (int t = 0; t < set.root->ThemeCount(); ++t) {
        const auto& each = *(*set.root->themes)[t];
        for (int j = 0; j < each.LevelCount(); ++j) {
            std::smatch m;
            // A level without a key counts as an empty text and does not match. Numbers of nine
            // digits or more are passed over, which keeps stoi within int range.
            const std::string key = (*each.levels)[j]->key.value_or("");
            if (std::regex_match(key, m, keyName) && m[1].length() < 9)
                keyNumber = std::max(keyNumber, std::stoi(m[1].str()));
        }
    }
    char key[32];
    std::snprintf(key, sizeof key, "Level_%04d", keyNumber + 1);
    out.key = key;
    // File, key and index are filled in before the checks, so a result with errors may carry them
    // too. Only an empty error list means the level was saved.
    out.index = count;

    Data::Level fresh = level;
    fresh.key = out.key;
    const std::string text = Format(SourceJson(fresh, nullptr));

    // The theme and the episode as they will be.
    const auto oldTheme = ReadText(themeFile);
    auto themeJson = oldTheme ? engine::json::Parse(*oldTheme) : std::nullopt;
    if (!themeJson || !themeJson->is_object() || !themeJson->contains("levels") || !(*themeJson)["levels"].is_array()) {
        out.errors = {"cannot read the level list of " + themeFile.string()};
        return out;
    }
    (*themeJson)["levels"].push_back(out.file.filename().string());
    std::optional<std::string> oldEpisode;
    std::optional<Json> episodeJson;
    // Points into episodeJson or themeJson, whichever holds the last episode, so changing the
    // count through it changes the document that is written below.
    Json* countHolder = nullptr;
    if (!episodeFile.empty()) {
        oldEpisode = ReadText(episodeFile);
        episodeJson = oldEpisode ? engine::json::Parse(*oldEpisode) : std::nullopt;
        if (episodeJson && episodeJson->is_object()) countHolder = &*episodeJson;
    } else if (auto& episodes = (*themeJson)["episodes"]; episodes.is_array() && !episodes.empty() &&
                                                          episodes.back().is_object()) {
        countHolder = &episodes.back();
    }
    auto& episode = *(*theme.episodes)[lastEpisode];
    int episodeCount = 0;
    // The count is stored as text, so it is parsed, raised by one and turned back into text: "12"
    // becomes "13". It is read from the loaded set and must start with a number.
    if (!countHolder || !episode.count || std::sscanf(episode.count->c_str(), "%d", &episodeCount) != 1) {
        out.errors = {"cannot read the count of the last episode"};
        return out;
    }
    (*countHolder)["count"] = std::to_string(episodeCount + 1);

    std::vector<std::string> errors;
    auto readBack = ReadBack(text, errors);
    if (!readBack) {
        out.errors = errors;
        return out;
    }
    // The loaded set gets the same new level and raised count as the files will, so the check
    // judges the state after the save. Up to that check nothing has been written.
    theme.levels->push_back(readBack);
    episode.count = std::to_string(episodeCount + 1);
    out.errors = CheckSet(*set.root);
    if (!out.errors.empty()) return out;

    std::string error;
    // Works from any point of the write sequence: removing a level file that is not there does no
    // harm, and rewriting an unchanged theme or episode gives the same text. Its own write errors
    // go to a separate string, so the error that caused the undo is still reported.
    auto undo = [&] {
        std::error_code ignored;
        fs::remove(out.file, ignored);
        std::string e;
        if (oldTheme) WriteAtomically(themeFile, *oldTheme, e);
        if (oldEpisode && !episodeFile.empty()) WriteAtomically(episodeFile, *oldEpisode, e);
    };
    // The level file comes first, so the theme never lists a file that does not exist yet. The ||
    // chain stops at the first failure, leaving that step's message in error.
    if (!WriteAtomically(out.file, text, error) ||
        !WriteAtomically(themeFile, themeJson->dump(2) + "\n", error) ||
        (!episodeFile.empty() && !WriteAtomically(episodeFile, episodeJson->dump(2) + "\n", error))) {
        undo();
        out.errors = {error};
        return out;
    }
    auto built = tools::LevelCompiler::BuildAll(levelsDir_, assetsDir_);
    if (!built.empty()) {
        undo();
        out.errors = IssueTexts(built);
        return out;
    }
    engine::Log::Info("LevelSourceIO.SaveNew : " + out.file.string() + " " + out.key);
    return out;
}
