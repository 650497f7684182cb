#pragma once
// Goal kinds, goal keys and goal icons, and the row the goal widgets stand in.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "leveldata/Records.h"

namespace engine {
class GameObject;
}

// The goal kinds, numbered as the level data stores them.
enum class MISSION : int {
    COLLECT_JEWEL = 0,
    COLLECT_SPECIALJEWEL = 1,
    COLLECT_KEY = 2,
    ELIMINATE_GLASS = 3,
    ELIMINATE_TRAIL = 4,
    ELIMINATE_BLOCKER = 5,
    ELIMINATE_CHAIN = 6,
    ELIMINATE_INCREASER = 7,
    ELIMINATE_TIMEBOMB = 8,
    ELIMINATE_ICEBRICK = 9,
    ELIMINATE_MYSTERY = 10,
    ELIMINATE_BURSTCAKE = 11,
    ELIMINATE_CURTAIN = 12,
    ELIMINATE_BUTTERFLY = 13,
    ELIMINATE_MAGICBOOK = 14,
    ELIMINATE_COLORICING = 15,
    ELIMINATE_METALBRICK = 16,
    REACH_SCORE = 17,
    MISSION_COUNT = 18,
};

// One goal's line in the play page's logs.
struct MissionInfoForLog {
    std::string missionName;
    int targetCount = 0;
    int attainmentCount = 0;
};

class MissionHelper {
  public:
    // The sub-type of a special-piece goal.
    enum class SPEPCIAL_JEWEL_TYPE : int {
        LINE = 0,
        LINE_LINE = 1,
        LINE_BOMB = 2,
        LINE_RAINBOW = 3,
        BOMB = 4,
        BOMB_BOMB = 5,
        BOMB_RAINBOW = 6,
        RAINBOW = 7,
        RAINBOW_RAINBOW = 8,
        NONE = 9,
    };

    // "{kind}" or "{kind}_{sub-type}" by kind; empty for a kind the game does not know.
    static std::string MissionKey(const Data::MissionData& mission);

    // The icon of a goal; empty for an unknown kind. An unknown colour, blocker or treasure also
    // asserts; an unknown special piece does not.
    static std::string GetMissionSpriteName(int missionIndex, int missionType);
    static std::string GetJewelSpriteName(int color);
    static std::string GetSpecialJewelSpriteName(int type);
    static std::string GetBlockerSpriteName(int type);
    static std::string GetTreasureSpriteName(int type);

    // The first `missionCount` widgets shown in a row centred on their parent, `interval` apart
    // (a ribbon popup's row 0.35 to the left); the rest hidden.
    static void SetMissionPosition(const std::vector<engine::GameObject*>& missions, int missionCount,
                                   float interval, bool isRibbonPopup);
};
