#pragma once
// Level sources may write the info record of a cake's cell as an object in the record's declared
// names; the game reads the burst cake ("t", "gi") and the pancake fountain ("i") under their JSON
// names, and the lava cake's `Index` under its declared name. levelc rewrites such objects before
// the level is read, and reports values the game would misread.
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace tools {

struct CakeInfoIssue {
    std::string path;  // member path from the root record
    std::string message;
};

// Rewrites, in place, every panel entry's object-valued "info" of the three kinds under
// themes[].levels[].boardDatas[].entityDatas[].param. Info given as text is left as it is.
std::vector<CakeInfoIssue> WriteCakeInfoRecords(engine::json::Json& root);

}  // namespace tools
