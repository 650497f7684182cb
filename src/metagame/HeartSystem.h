#pragma once
// The life system, first cut: lives are the wallet's "heart" count, never infinite, with no
// recharge timer. The economy's own work replaces it.
#include <string>

#include "engine/core/Event.h"

class HeartSystem {
  public:
    static constexpr int MAX_HEART_COUNT = 5;

    static HeartSystem& Instance();

    // One "heart" spent from the wallet and the wallet saved; nothing when none is left.
    void UseHeart();
    // Up to MAX_HEART_COUNT lives, saved; nothing when lives are full or count is not positive.
    void AddHeart(int count, const std::string& where);
    bool IsInfinite() const { return false; }
    double GetLeftHeartTime() const { return 0; }

    // (lives are infinite) after every change of the life count.
    static engine::Event<bool>& onChangeHeart();
};
