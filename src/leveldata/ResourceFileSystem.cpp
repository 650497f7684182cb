/*
 * Reads design-time texts from files under the data folder and passes saved progress to and from
 * the preferences store by key. The data-set name is one static string shared by all instances, so
 * it must be set before a Read that depends on it.
 */
#include "leveldata/ResourceFileSystem.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"

namespace {

std::string& StoredSubPath() {
    static std::string subPath;
    return subPath;
}

// Names come from code and the data-set name from the store: neither may climb out of the folder.
bool StaysInside(const std::filesystem::path& relative) {
    // Joining a path with an absolute one drops everything before it, so a rooted name would
    // replace the data folder.
    if (relative.has_root_path()) return false;
    // Whole path parts are compared: "a..b" passes, but "a/../b" is refused although it would end
    // up inside.
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

}  // namespace

void ResourceFileSystem::SubPath(const std::string& subPath) {
    StoredSubPath() = subPath;
}

const std::string& ResourceFileSystem::SubPath() {
    return StoredSubPath();
}

std::string ResourceFileSystem::Read(const std::string& name) {
    // With an empty data-set name the file is looked up directly in the text folder. The check has
    // to run on the joined path, since either half could lead out.
    std::filesystem::path relative = std::filesystem::path(StoredSubPath()) / (name + ".txt");
    if (!StaysInside(relative)) {
        engine::Log::Error("ResourceFileSystem.Read : refused " + relative.generic_string());
        return {};
    }
    std::filesystem::path file = engine::DataFolder::Path() / "Data" / "text" / relative;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("ResourceFileSystem.Read : cannot read " + file.string());
        return {};
    }
    std::stringstream text;
    // An empty file also gives an empty string, but without an error line.
    text << in.rdbuf();
    return text.str();
}

void ResourceFileSystem::Write(const std::string& name, const std::string&) {
    engine::Log::Error("ResourceFileSystem.Write is not implemented while writing " + name);
}

std::string ResourceFileSystem::LoadContext(const std::string& key) {
    return engine::Preferences::GetString(key, "");
}

void ResourceFileSystem::SaveContext(const std::string& key, const std::string& text) {
    engine::Preferences::SetString(key, text);
}
