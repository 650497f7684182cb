/*
 * Fills a SolverSetting from the settings JSON, member by member.
 */
#include "editor/SolverSetting.h"

#include "engine/core/Resources.h"

SolverSetting SolverSetting::Load() {
    SolverSetting s;
    const auto json = engine::Resources::LoadSettings("SolverSetting");
    // A member of the wrong kind is skipped like a missing one: a levelSeed of 1.5 or "7" leaves
    // the default 0.
    auto number = [&](const char* name, int& out) {
        if (auto it = json.find(name); it != json.end() && it->is_number_integer()) out = it->get<int>();
    };
    auto text = [&](const char* name, std::string& out) {
        if (auto it = json.find(name); it != json.end() && it->is_string()) out = it->get<std::string>();
    };
    number("levelIndex", s.levelIndex);
    number("levelSeed", s.levelSeed);
    number("solverRetryCount", s.solverRetryCount);
    text("solverFileName", s.solverFileName);
    text("postfix", s.postfix);
    return s;
}
