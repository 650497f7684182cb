// Fuzzes the level asset reader: any bytes either read as records or fail with DataFormatError;
// what reads must survive the model's walks, and writing it back must read back the same.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <span>
#include <string>

#include "leveldata/DataBuilder.h"
#include "leveldata/JsonFileSystem.h"
#include "leveldata/LevelWriter.h"

namespace {

// Keeps contexts in memory, so that a run touches no disk. An unknown key reads as an empty text,
// because operator[] adds one.
struct MemoryStore : IJsonFileSystem {
    std::map<std::string, std::string> texts;
    std::string Read(const std::string&) override { return {}; }
    void Write(const std::string&, const std::string&) override {}
    std::string LoadContext(const std::string& key) override { return texts[key]; }
    void SaveContext(const std::string& key, const std::string& text) override { texts[key] = text; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initializer runs once per process, so contexts saved for one input are still in
    // the store for the next.
    static const bool installed = [] {
        JsonFileSystem::SetFileSystem(std::make_shared<MemoryStore>());
        return true;
    }();
    (void)installed;

    std::shared_ptr<Data::Root> root;
    // DataFormatError is the one accepted refusal; another exception type leaves the target and
    // counts as a crash.
    try {
        root = DataBuilder::ReadRoot(std::span<const uint8_t>(data, size));
    } catch (const DataFormatError&) {
        return 0;
    }
    root->Initialize();
    root->currentTheme = root->GetThemeFromIndex(1);
    (void)root->TotalStarCount();
    (void)root->ClearedLevelCount();
    for (int t = 0; t < root->ThemeCount(); ++t) {
        Data::Theme& theme = *root->ThemeAt(t);
        for (int i = 0; i < theme.LevelCount(); ++i) {
            Data::Level& level = *theme.LevelAt(i);
            (void)level.Opened();
            (void)level.GlobalIndex();
            Data::Level play = level.CopyForPlay();
            // The play copy must hold a full board even when the input gave the level no cells or
            // too few.
            if (!play.boardDatas || play.boardDatas->size() < static_cast<size_t>(Data::Level::kBoardCells))
                std::abort();
        }
    }

    // The input itself can't be compared, since it may hold skipped fields or other wire forms of
    // the same values. The first written text is the reference, and the second read stands outside
    // the try, so refusing it fails too.
    const std::string written = LevelWriter::Write(*root);
    auto again = DataBuilder::ReadRoot(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(written.data()), written.size()));
    if (LevelWriter::Write(*again) != written) std::abort();
    return 0;
}
