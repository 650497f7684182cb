#pragma once
// levelc's work, kept in the game library so tests and the editor share it: level sources (JSON
// with the records' declared names) are assembled, checked and written as binary level assets, and
// assets are dumped back to the same JSON.
//
// A source is a root file (or a folder holding root.json). In it, and in the theme files it names,
// an element of `themes`, `levels` or `episodes` may be a string: the path of a JSON file holding
// that record, relative to the file that names it (a folder stands for its theme.json). A dump is
// the same form with everything inline, so a dump compiles as it is.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "leveldata/Root.h"

namespace tools {

// One problem found in a source: where it is, and what.
struct LevelIssue {
    std::string file;    // the source file that holds the member
    std::string owner;   // e.g. level "Level_003", theme "Theme_01"; empty at the top
    std::string member;  // path within the owner, e.g. "boardDatas[4].entityDatas"
    std::string message;
    std::string Text() const;
};

struct CompiledSet {
    std::shared_ptr<Data::Root> root;  // none when the source could not be read
    std::vector<LevelIssue> issues;
    bool Ok() const { return root != nullptr && issues.empty(); }

    // Where each record came from: member path ("themes[0].levels[3]") -> file, in source order.
    std::vector<std::pair<std::string, std::filesystem::path>> origins;
    std::filesystem::path baseDir;  // the folder of the root file
};

class LevelCompiler {
  public:
    // Reads and (unless `check` is false) checks a source.
    static CompiledSet Load(const std::filesystem::path& source, bool check = true);

    // The checks levelc makes on a set, with member paths relative to the root record.
    struct PathIssue {
        std::string path;
        std::string message;
    };
    static std::vector<PathIssue> Check(const Data::Root& root);

    // Sets that share level files must give them the same keys, since progress is keyed by them.
    static std::vector<LevelIssue> CheckAcrossSets(
        const std::vector<std::pair<std::string, CompiledSet>>& sets);

    // Compiles every <levelsDir>/<SET>/root.json to <outDir>/Data.Root.<SET>.bin, and MASTER also to
    // Data.Root.bin. Writes nothing when any set has an issue.
    static std::vector<LevelIssue> BuildAll(const std::filesystem::path& levelsDir,
                                            const std::filesystem::path& outDir);

    // The records of an asset as JSON text; throws DataFormatError for a malformed asset.
    static std::string Dump(const std::vector<uint8_t>& asset);
};

}  // namespace tools
