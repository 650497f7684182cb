/*
 * Turns a relative asset path into file contents or parsed settings. A read goes through Resolve,
 * which splits the path with Components and tries each search root with ResolveUnder; ReadFile
 * then loads the bytes and its caller decides what to log. Settings go one step further: the asset
 * is parsed into an object, and a file of the same path in the data folder is merged over it. The
 * root folder is shared state behind one mutex, worked out on first use and kept until SetRoot or
 * ResetRoot changes it.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

#ifndef FLOE_ASSETS_DIR
#define FLOE_ASSETS_DIR "assets"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

struct RootState {
    std::mutex mutex;
    std::optional<fs::path> root;
    // Tells a root given through SetRoot from a default one, which root alone cannot show once
    // Root() has filled it in.
    bool explicitRoot = false;
};

RootState& State() {
    static RootState state;
    return state;
}

fs::path DefaultRoot() {
    const char* env = std::getenv("FLOE_ASSETS_DIR");
    return (env && *env) ? fs::path(env) : fs::path(FLOE_ASSETS_DIR);
}

// Folds only ASCII A to Z, so the result does not depend on the locale, and the bytes of
// multi-byte UTF-8 characters must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Refused is kept apart from Missing because Resolve has already logged it, and callers must not
// log the same path twice.
enum class Lookup { Found, Missing, Refused };

// Splits a relative path into its components; absolute paths and ".." are refused.
std::optional<std::vector<std::string>> Components(std::string_view path) {
    if (path.empty() || path.front() == '/') return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") return std::nullopt;
        // A NUL inside a name would cut it short once the path reaches the system as a C string,
        // and so name another file than the one checked here.
        if (part.find('\0') != std::string_view::npos) return std::nullopt;
        // Empty and "." parts are dropped, so "settings//./A.json" gives "settings" and "A.json",
        // while "./" has no parts left and is refused.
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

// Walks the components from the root: the exact name when it exists, else the first (by name)
// directory entry that matches without regard to case.
Lookup ResolveUnder(const fs::path& root, const std::vector<std::string>& parts, fs::path& found);

// Assets built from sources (the level data) sit in the build's generated folder; they are found
// after the source assets, unless a test or the player pointed the root somewhere else.
std::vector<fs::path> SearchRoots() {
    // Root() takes the mutex itself, so it must not be called under the lock below; std::mutex is
    // not recursive.
    std::vector<fs::path> roots{Resources::Root()};
#ifdef FLOE_GENERATED_ASSETS_DIR
    bool explicitRoot;
    {
        std::lock_guard lock(State().mutex);
        explicitRoot = State().explicitRoot;
    }
    if (!explicitRoot && !std::getenv("FLOE_ASSETS_DIR")) roots.emplace_back(FLOE_GENERATED_ASSETS_DIR);
#endif
    return roots;
}

Lookup Resolve(std::string_view path, fs::path& found) {
    auto parts = Components(path);
    if (!parts) {
        Log::Error("Resource path refused (outside the assets folder): " + std::string(path));
        return Lookup::Refused;
    }
    // The whole path is tried under one root before the next, so a match in the first root wins
    // even when it differs in case and a later root has the exact name.
    for (const fs::path& root : SearchRoots())
        if (ResolveUnder(root, *parts, found) == Lookup::Found) return Lookup::Found;
    return Lookup::Missing;
}

Lookup ResolveUnder(const fs::path& root, const std::vector<std::string>& parts, fs::path& found) {
    fs::path current = root;
    std::error_code ec;
    for (const std::string& part : parts) {
        fs::path exact = current / part;
        if (fs::exists(exact, ec)) {
            current = exact;
            continue;
        }
        std::optional<fs::path> match;
        // Directory order is unspecified, so the smallest matching path is kept to make the choice
        // repeatable: for "readme.txt", "README.txt" beats "Readme.txt". A folder that cannot be
        // opened sets ec, so the loop body never runs and the component is missing.
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            fs::path candidate = it->path();
            if (EqualsIgnoreCase(candidate.filename().string(), part) && (!match || candidate < *match))
                match = candidate;
        }
        if (!match) return Lookup::Missing;
        current = *match;
    }
    found = current;
    return Lookup::Found;
}

enum class ReadResult { Ok, Missing, Refused, Failed };

ReadResult ReadFile(std::string_view path, std::string& bytes) {
    fs::path file;
    switch (Resolve(path, file)) {
        case Lookup::Refused:
            return ReadResult::Refused;
        case Lookup::Missing:
            return ReadResult::Missing;
        case Lookup::Found:
            break;
    }
    std::error_code ec;
    // A folder can resolve too, but it has no contents to read as a file, so it counts as missing.
    if (!fs::is_regular_file(file, ec)) return ReadResult::Missing;
    std::ifstream in(file, std::ios::binary);
    if (!in) return ReadResult::Failed;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return ReadResult::Failed;
    return ReadResult::Ok;
}

// Reads and logs the outcome: a warning when missing, an error when unreadable.
std::optional<std::string> ReadLogged(std::string_view path) {
    std::string bytes;
    switch (ReadFile(path, bytes)) {
        case ReadResult::Ok:
            return bytes;
        case ReadResult::Missing:
            Log::Warning("Resource not found: " + std::string(path));
            break;
        case ReadResult::Failed:
            Log::Error("Resource could not be read: " + std::string(path));
            break;
        case ReadResult::Refused:
            break;
    }
    return std::nullopt;
}

void StripBom(std::string& text) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
}

nlohmann::ordered_json LoadAssetSettings(const std::string& path) {
    std::string text;
    switch (ReadFile(path, text)) {
        case ReadResult::Ok:
            break;
        case ReadResult::Missing:
            Log::Warning("Settings not found: " + path + " (using empty settings)");
            return nlohmann::ordered_json::object();
        case ReadResult::Failed:
            Log::Error("Settings could not be read: " + path + " (using empty settings)");
            return nlohmann::ordered_json::object();
        case ReadResult::Refused:
            return nlohmann::ordered_json::object();
    }
    StripBom(text);
    json::ParseError error;
    auto settings = json::Parse(text, error);
    if (!settings) {
        Log::Error("Settings malformed: " + path + " at " + std::to_string(error.line) + ":" +
                   std::to_string(error.column) + ": " + error.message + " (using empty settings)");
        return nlohmann::ordered_json::object();
    }
    if (!settings->is_object()) {
        Log::Error("Settings malformed: " + path + " is not a JSON object (using empty settings)");
        return nlohmann::ordered_json::object();
    }
    return std::move(*settings);
}

// Objects merge member by member, at every depth; any other value replaces what it overlays.
void Merge(nlohmann::ordered_json& base, const nlohmann::ordered_json& overlay) {
    for (auto it = overlay.begin(); it != overlay.end(); ++it) {
        auto found = base.find(it.key());
        // Merging {"a":{"x":5}} over {"a":{"x":1,"y":2}} gives {"a":{"x":5,"y":2}}. Arrays are
        // replaced whole, and a null overwrites the value instead of removing the key.
        if (found != base.end() && found->is_object() && it->is_object())
            Merge(*found, *it);
        else
            base[it.key()] = *it;
    }
}

// The data folder's settings/NAME.json points hosts, ports, keys and switches elsewhere (tests,
// checks); a bad overlay is reported and changes nothing.
void ApplyOverlay(nlohmann::ordered_json& settings, const std::string& path) {
    fs::path file = DataFolder::Resolved() / path;
    if (!Files::Exists(file)) return;
    std::string readError;
    auto text = Files::ReadText(file, &readError);
    if (!text) {
        Log::Error("Settings overlay could not be read: " + file.string() + " (" + readError + "; ignored)");
        return;
    }
    json::ParseError error;
    auto overlay = json::Parse(*text, error);
    if (!overlay) {
        Log::Error("Settings overlay malformed: " + file.string() + " at " + std::to_string(error.line) +
                   ":" + std::to_string(error.column) + ": " + error.message + " (ignored)");
        return;
    }
    if (!overlay->is_object()) {
        Log::Error("Settings overlay malformed: " + file.string() + " is not a JSON object (ignored)");
        return;
    }
    // settings is first touched here, after every check has passed, so a rejected overlay cannot
    // leave a half-applied result.
    Merge(settings, *overlay);
}

}  // namespace

fs::path Resources::Root() {
    std::lock_guard lock(State().mutex);
    // The default is looked up once and cached, so a later change to the environment variable does
    // not move the root until ResetRoot.
    if (!State().root) State().root = DefaultRoot();
    return *State().root;
}

void Resources::SetRoot(fs::path root) {
    std::lock_guard lock(State().mutex);
    State().root = std::move(root);
    // This also stops SearchRoots from adding the generated folder, so only the given root is
    // searched.
    State().explicitRoot = true;
}

void Resources::ResetRoot() {
    std::lock_guard lock(State().mutex);
    State().root.reset();
    State().explicitRoot = false;
}

std::optional<std::string> Resources::ReadText(std::string_view path) {
    auto text = ReadLogged(path);
    if (text) StripBom(*text);
    return text;
}

// Bytes come back as stored: unlike in ReadText, a leading byte-order mark is kept.
std::optional<std::vector<uint8_t>> Resources::ReadBytes(std::string_view path) {
    auto bytes = ReadLogged(path);
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

bool Resources::Exists(std::string_view path) {
    fs::path file;
    std::error_code ec;
    return Resolve(path, file) == Lookup::Found && fs::is_regular_file(file, ec);
}

nlohmann::ordered_json Resources::LoadSettings(std::string_view name) {
    std::string path = "settings/" + std::string(name) + ".json";
    // The overlay is applied even when the asset was missing or malformed; its members then land
    // in an empty object and become the whole result.
    auto settings = LoadAssetSettings(path);
    // A refused name (one leaving the folder) is refused for the overlay too.
    if (Components(path)) ApplyOverlay(settings, path);
    return settings;
}

}  // namespace engine
