#pragma once
// The level sources the editor edits: the files tools/levelc compiles (assets/levels/<SET>/, or
// <DIR>/<SET>/ with --levels-dir DIR), read and written the way levelc reads them.
//
// Load reads the whole set through levelc's reader, with drawn belts, plates and switch groups
// expanded into the cells' entries, and hands out one level of the first theme. Save checks
// first (levelc's checks on the set with the edited level in it, the structure validator
// included) and writes nothing when anything is wrong; it then replaces the level's file through
// a temporary file and a rename, in the shipped sources' form (parameters as objects in declared
// names, a board cell a line), and rebuilds the set's assets. A failed rebuild puts the source
// back, so a failure leaves file and asset as they were.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "leveldata/Level.h"

class LevelSourceIO {
  public:
    // The folder of the sets and the folder their assets are written to.
    LevelSourceIO(std::filesystem::path levelsDir, std::string set, std::filesystem::path assetsDir);
    // The game's own: --levels-dir DIR when given (sources and assets both in DIR), else
    // assets/levels and the build's generated assets; the data container's set (MASTER without one).
    static LevelSourceIO Game();

    // --levels-dir: where the game's level data live for this run; empty for the default.
    static void LevelsDir(const std::filesystem::path& dir);
    static const std::filesystem::path& LevelsDir();
    // Why DIR cannot serve (no set folder with a root.json), or empty when it can.
    static std::string CheckLevelsDir(const std::filesystem::path& dir);

    struct Loaded {
        std::shared_ptr<Data::Level> level;  // none on failure
        std::string error;
        std::filesystem::path file;  // the level's source file
        int count = 0;               // levels of the first theme
        bool Ok() const { return level != nullptr; }
    };
    // Level `index` of the set's first theme, a copy the caller may edit.
    Loaded Load(int index) const;
    // The number of levels of the first theme, or -1 (and why) when the set cannot be read.
    int LevelCount(std::string* error = nullptr) const;

    // Replaces level `index` of the first theme. Answers the problems (each naming its cell or
    // member); empty when the source and the assets were written.
    std::vector<std::string> Save(int index, const Data::Level& level) const;

    struct SavedNew {
        std::vector<std::string> errors;
        std::filesystem::path file;  // levelNN.json, the next free name
        std::string key;             // "Level_NNNN", the next free key
        int index = -1;              // its place in the theme
        bool Ok() const { return errors.empty(); }
    };
    // Appends the level to the first theme as its last level, counted in the last episode. Only
    // `index` equal to the theme's level count is taken (the level the editor shows past the end).
    SavedNew SaveNew(int index, const Data::Level& level) const;

    // The text Save writes for a level: the shipped sources' form.
    static std::string SourceText(const Data::Level& level);

    const std::filesystem::path& levelsDir() const { return levelsDir_; }
    const std::string& set() const { return set_; }
    const std::filesystem::path& assetsDir() const { return assetsDir_; }

  private:
    std::filesystem::path levelsDir_;
    std::string set_;
    std::filesystem::path assetsDir_;
};
