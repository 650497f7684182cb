/*
 * Turns a goal's kind and sub-type numbers into a text key and an icon name, and places goal
 * widgets in a row. The numbers come from level data, so lookups go through At, which returns null
 * outside a table. The key and the icon are chosen by separate switches over MISSION, so a new
 * kind needs a name in the table and a case in the icon switch, plus one in MissionKey if its
 * sub-type matters.
 */
#include "screens/play/MissionHelper.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "platform/Debugger.h"
#include "screens/uikit/UiPosition.h"

using Larkspire::Diagnostics::Debugger;

namespace {

// Indexed by MISSION value, so the order must match the enumeration. These strings also start the
// goal keys, and MissionItem compares its name with "REACH_SCORE", so renaming an entry changes
// matching elsewhere.
constexpr std::array<const char*, 18> kMissionNames = {
    "COLLECT_JEWEL",        "COLLECT_SPECIALJEWEL", "COLLECT_KEY",         "ELIMINATE_GLASS",
    "ELIMINATE_TRAIL",      "ELIMINATE_BLOCKER",    "ELIMINATE_CHAIN",     "ELIMINATE_INCREASER",
    "ELIMINATE_TIMEBOMB",   "ELIMINATE_ICEBRICK",   "ELIMINATE_MYSTERY",   "ELIMINATE_BURSTCAKE",
    "ELIMINATE_CURTAIN",    "ELIMINATE_BUTTERFLY",  "ELIMINATE_MAGICBOOK", "ELIMINATE_COLORICING",
    "ELIMINATE_METALBRICK", "REACH_SCORE"};
// Shares its index with kBlockerSprites: type 2 is "INCREASER_HOLDER" here and "magicpot" there.
// The two tables need the same length and order.
constexpr std::array<const char*, 4> kBlockerNames = {"JOLLYFISH", "ICE_BRICK", "INCREASER_HOLDER",
                                                      "CHANGER_TO_NORMALBLOCK"};
constexpr std::array<const char*, 4> kTreasureNames = {"ICE_POP", "ICE_POP2", "ICE_POP3", "ICE_POP4"};
constexpr std::array<const char*, 6> kJewelSprites = {"block_r", "block_y", "block_g",
                                                      "block_b", "block_p", "block_o"};
// Indexed by SPEPCIAL_JEWEL_TYPE from LINE to RAINBOW_RAINBOW. NONE is 9, one past the end, so it
// gives an empty name.
constexpr std::array<const char*, 9> kSpecialJewelSprites = {
    "obj_mission_line",         "obj_mission_linex2",  "obj_mission_linexbomb",
    "obj_mission_linexrainbow", "obj_mission_bomb",    "obj_mission_bombx2",
    "obj_mission_bombxrainbow", "obj_mission_rainbow", "obj_mission_rainbowx2"};
constexpr std::array<const char*, 4> kBlockerSprites = {"compass01", "ice02", "magicpot", "Quartz"};
constexpr std::array<const char*, 4> kTreasureSprites = {"sinker_key", "sinker_key1", "sinker_key2",
                                                         "sinker_key3"};

// The sign is tested before the cast to size_t; a negative index would otherwise turn into a huge
// one. Callers must handle the null result.
template <size_t N>
const char* At(const std::array<const char*, N>& table, int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[static_cast<size_t>(index)] : nullptr;
}

// An enumeration value by its name, or its number when it has none.
template <size_t N>
std::string NameOf(const std::array<const char*, N>& names, int value) {
    const char* name = At(names, value);
    return name ? name : std::to_string(value);
}

}  // namespace

// Sub-types enter the key only where one kind can appear as several distinct goals. Special piece
// 4 gives "COLLECT_SPECIALJEWEL_4", blocker 1 gives "ELIMINATE_BLOCKER_ICE_BRICK", and blocker 7,
// which has no name, gives "ELIMINATE_BLOCKER_7". For the default kinds the sub-type is dropped,
// so two such goals of one kind share a key.
std::string MissionHelper::MissionKey(const Data::MissionData& mission) {
    const char* name = At(kMissionNames, mission.missionIndex);
    if (!name) return {};
    const std::string kind = name;
    switch (static_cast<MISSION>(mission.missionIndex)) {
        case MISSION::COLLECT_JEWEL:
        case MISSION::COLLECT_SPECIALJEWEL:
        case MISSION::ELIMINATE_BURSTCAKE:
            return kind + "_" + std::to_string(mission.missionType);
        case MISSION::ELIMINATE_BLOCKER:
            return kind + "_" + NameOf(kBlockerNames, mission.missionType);
        case MISSION::COLLECT_KEY:
            return kind + "_" + NameOf(kTreasureNames, mission.missionType);
        default:
            return kind;
    }
}

// The fallback to an empty name covers the case where Assert returns, since building a std::string
// from null is undefined.
std::string MissionHelper::GetJewelSpriteName(int color) {
    const char* name = At(kJewelSprites, color);
    Debugger::Assert(name != nullptr, "MissionHelper.GetJewelSpriteName : index is " + std::to_string(color));
    return name ? name : "";
}

std::string MissionHelper::GetSpecialJewelSpriteName(int type) {
    const char* name = At(kSpecialJewelSprites, type);
    return name ? name : "";
}

std::string MissionHelper::GetBlockerSpriteName(int type) {
    const char* name = At(kBlockerSprites, type);
    // The message is built on each call, even when the type is valid. When the assert fails the
    // type lies outside both blocker tables, so NameOf prints the plain number.
    Debugger::Assert(name != nullptr,
                     "MissionHelper.GetBlockerSpriteName : BLOCKER_TYPE is " + NameOf(kBlockerNames, type));
    return name ? name : "";
}

std::string MissionHelper::GetTreasureSpriteName(int type) {
    const char* name = At(kTreasureSprites, type);
    Debugger::Assert(name != nullptr,
                     "MissionHelper.GetTreasureSpriteName : TREASURE_TYPE is " + NameOf(kTreasureNames, type));
    return name ? name : "";
}

// Casting an unknown number to MISSION is well defined because the enumeration has a fixed
// underlying type; such a value falls through to the default.
std::string MissionHelper::GetMissionSpriteName(int missionIndex, int missionType) {
    switch (static_cast<MISSION>(missionIndex)) {
        case MISSION::COLLECT_JEWEL:
        // Here the sub-type is a colour as well, so this kind shares the jewel icons.
        case MISSION::ELIMINATE_BURSTCAKE:
            return GetJewelSpriteName(missionType);
        case MISSION::COLLECT_SPECIALJEWEL:
            return GetSpecialJewelSpriteName(missionType);
        case MISSION::COLLECT_KEY:
            return GetTreasureSpriteName(missionType);
        case MISSION::ELIMINATE_BLOCKER:
            return GetBlockerSpriteName(missionType);
        case MISSION::ELIMINATE_GLASS:
            return "tile01";
        case MISSION::ELIMINATE_TRAIL:
            return "fish_doll2";
        case MISSION::ELIMINATE_CHAIN:
            return "cage";
        case MISSION::ELIMINATE_INCREASER:
            return "growthSmoke";
        case MISSION::ELIMINATE_TIMEBOMB:
            return "timebomb_m";
        case MISSION::ELIMINATE_ICEBRICK:
            return "ice02";
        case MISSION::ELIMINATE_MYSTERY:
            return "mystery_r";
        case MISSION::ELIMINATE_CURTAIN:
            return "curtain01";
        case MISSION::ELIMINATE_BUTTERFLY:
            return "butterfly_m";
        case MISSION::ELIMINATE_MAGICBOOK:
            return "magicbook01";
        case MISSION::ELIMINATE_COLORICING:
            return "magicbook_m";
        case MISSION::ELIMINATE_METALBRICK:
            return "metalbrick";
        case MISSION::REACH_SCORE:
            return "bg_star_level";
        default:
            return {};
    }
}

// The position in the list decides what is shown, and a null entry still uses up its index.
void MissionHelper::SetMissionPosition(const std::vector<engine::GameObject*>& missions, int missionCount,
                                       float interval, bool isRibbonPopup) {
    // Half the row's width lies left of the centre. With an interval of 87.5, three widgets stand
    // at -87.5, 0 and 87.5, and four start at -131.25. A count of 0 gives a positive x that is
    // never used, as no widget is shown.
    float x = -0.5f * interval * static_cast<float>(missionCount - 1);
    if (isRibbonPopup) x -= 0.35f;
    for (size_t i = 0; i < missions.size(); ++i) {
        engine::GameObject* mission = missions[i];
        if (!mission) continue;
        const bool shown = static_cast<int>(i) < missionCount;
        mission->SetActive(shown);
        if (!shown) continue;
        uikit::SetLocalPosition(*mission, {x, 0, 0});
        // x moves on only after a widget has been placed, so hidden and null entries add no space.
        x += interval;
    }
}
