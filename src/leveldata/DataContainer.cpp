/*
 * Loads a binary level asset and returns it as an untyped record, which the DataContainer template
 * casts back to its own type. A load makes sure a storage hook is installed, resets the context
 * pool, builds the asset name, fetches the bytes and passes them to the reader function it was
 * given. The levels folder is shared state read at load time, so it must be set before the load it
 * should affect.
 */
#include "leveldata/DataContainer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "leveldata/ContextPool.h"
#include "leveldata/DataBuilder.h"
#include "leveldata/JsonFileSystem.h"
#include "leveldata/ResourceFileSystem.h"
#include "platform/ZeltHelper.h"
#include "services/FirebaseAnalyticsHelper.h"

namespace data_container {
namespace {

std::string& StoredLevelsDir() {
    static std::string dir;
    return dir;
}

// The asset from the levels folder when one is set and holds it, else from the game's assets.
std::optional<std::vector<uint8_t>> ReadAsset(const std::string& name) {
    if (!StoredLevelsDir().empty()) {
        // A file that cannot be opened falls through to the game's assets; one that opens is used
        // even if its content later proves malformed.
        std::ifstream in(std::filesystem::path(StoredLevelsDir()) / name, std::ios::binary);
        if (in) return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    return engine::Resources::ReadBytes(name);
}

}  // namespace

void SetLevelsDir(const std::string& dir) {
    StoredLevelsDir() = dir;
}

const std::string& LevelsDir() {
    return StoredLevelsDir();
}

std::shared_ptr<void> ReadRoot(const std::vector<uint8_t>& bytes) {
    // The void pointer still destroys the record as a Data::Root, since shared_ptr keeps the
    // original deleter.
    return DataBuilder::ReadRoot(bytes);
}

void SetPostfix(const std::string& name) {
    engine::Log::Info("DataContainer.SetPostfix : " + name);
    ResourceFileSystem::SubPath(name);
    ZeltHelper::Prefix("." + name);
    FirebaseAnalyticsHelper::Prefix("." + name);
}

std::shared_ptr<void> LoadBinary(std::string_view typeName, const std::string& postfix,
                                 std::shared_ptr<void> (*read)(const std::vector<uint8_t>&)) {
    // Installed only when there is none, so a hook set before the first load stays in place.
    if (!JsonFileSystem::HasVaileFileSystem())
        JsonFileSystem::SetFileSystem(std::make_shared<ResourceFileSystem>());
    ContextPoolAdapter::Reset();
    const double start = engine::Time::realtimeSinceStartup();

    // Data.Root with postfix B gives Data.Root.B.bin; an empty postfix gives Data.Root.bin,
    // without a doubled dot.
    std::string name(typeName);
    if (!postfix.empty()) name += "." + postfix;
    name += ".bin";

    std::shared_ptr<void> result;
    if (auto bytes = ReadAsset(name)) {
        try {
            // A throw leaves result null, so a malformed asset and a missing one look the same to
            // the caller.
            result = read(*bytes);
        } catch (const std::exception& e) {
            engine::Log::Error("DataContainer.LoadBinary : " + name + " is malformed - " + e.what());
        }
    } else {
        engine::Log::Error("DataContainer.LoadBinary : " + name + " is missing");
    }

    engine::Log::Info(std::string(typeName) + "." + postfix + " Binary Loading done - " +
                      engine::FormatFloat(engine::Time::realtimeSinceStartup() - start));
    return result;
}

}  // namespace data_container
