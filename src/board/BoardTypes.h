#pragma once
// The small enums the board engine and its callers share; their numbers are compared by the
// level data and the screens, so they are fixed.
#include <cstdint>

enum class SLF_GAMESTATE : int32_t {
    PENDING = 0,
    PLAY = 1,
    PAUSE = 2,
    SHUFFLE = 3,
    FINAL = 4,
    BONUS = 5,
    OVER = 6
};

enum class SLF_DIRECTION : int32_t {
    NONE = 0,
    UP = 1,
    DOWN = 2,
    LEFT = 3,
    RIGHT = 4,
    UPRIGHT = 5,
    UPLEFT = 6,
    DOWNLEFT = 7,
    DOWNRIGHT = 8,
};

enum class COLOR_TYPE : int32_t { RED = 0, YELLOW = 1, GREEN = 2, BLUE = 3, PURPLE = 4, ORANGE = 5 };

enum class GAME_ITEM : int32_t { HAMMER = 0, SWIPE = 1, VERTICAL = 2, HORIZONTAL = 3, BOMB = 4, NONE = 5 };

// The pre-level boosters; the lower-cased name is the wallet id.
enum class BOOSTER_ITEM { BOOSTER_RAINBOW = 0, BOOSTER_LINE = 1, BOOSTER_BOMB = 2, NONE = 3 };

enum class PUMP_STATE : int32_t {
    IDLE = 0,
    WAIT = 1,
    SHUFFLE = 2,
    DROP = 3,
    MATCH = 4,
    TIMEBOMB = 5,
    CONVEYOR = 6,
    PENGUIN_JUMP = 7,
    PENGUIN_SPAWN = 8,
    CLEAR = 9,
    FAIL = 10,
    COLORCHANGER = 11,
    COOKIECUTTER = 12,
    SNOWMAN = 13,
    JAMJAR = 14,
    SWITCH = 15,
    TRAILER = 16,
};

// Why a play ended.
enum class GAMEOVER_REASON : int32_t {
    NONE = 0,
    RESTART = 1,
    QUIT = 2,
    TIMER = 3,
    MOVE = 4,
    PENGUIN = 5,
    TIMEBOMB = 6,
    NO_MORE_TO_MATCH = 7,
};
