/*
 * Holds the event-name strings for playing and clearing level 1 and clearing level 25.
 */
#pragma once
// The game's level milestones.
struct AFCustomEvents {
    static constexpr const char* LEVEL1_CLEARED = "af_level1_cleared";
    static constexpr const char* LEVEL1_PLAYED = "af_level1_played";
    static constexpr const char* LEVEL25_CLEARED = "af_level25_cleared";
};
