/*
 * Picks the folder for persistent data and creates it on request. Path() and Resolved() both go
 * through Resolve(), which runs again on each call, so a changed override or environment variable
 * takes effect at the next call. SetPath() and Reset() change the one piece of shared state, the
 * override.
 */
#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::optional<std::filesystem::path>& Override() {
    // Built on first call, so code running during static initialization can use it too.
    static std::optional<std::filesystem::path> path;
    return path;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one look alike to callers, and both fall through to the next
    // choice.
    return value ? value : "";
}

std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(p, ec);
    // Normalizing is textual: "/a/./b/../c" becomes "/a/c" without consulting symlinks.
    return ec ? p : abs.lexically_normal();
}

std::filesystem::path HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    Log::Warning("DataFolder: HOME is not set and the user has no home folder; using the current folder");
    return ".";
}

std::filesystem::path Resolve() {
    if (Override()) return *Override();
    if (std::string dir = Env("FLOE_DATA_DIR"); !dir.empty()) return Absolute(dir);
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (std::filesystem::path xdg = Env("XDG_DATA_HOME"); xdg.is_absolute())
        return xdg / Application::ProductName();
    // Absolute() matters when HomeFolder() answers ".", which it turns into a path under the
    // working folder.
    return Absolute(HomeFolder() / ".local" / "share" / Application::ProductName());
}

}  // namespace

std::filesystem::path DataFolder::Path() {
    std::filesystem::path path = Resolve();
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        std::filesystem::create_directories(path, ec);
        if (ec) Log::Error("DataFolder: cannot create " + path.string() + " (" + ec.message() + ")");
    }
    return path;
}

std::filesystem::path DataFolder::Resolved() {
    return Resolve();
}

void DataFolder::SetPath(const std::filesystem::path& p) {
    if (p.empty()) {
        Reset();
        return;
    }
    // Made absolute now so a later change of the working folder does not move the data.
    Override() = Absolute(p);
}

void DataFolder::Reset() {
    Override().reset();
}

}  // namespace engine
