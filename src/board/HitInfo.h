#pragma once
// One hit on a cell, as Board::Hit receives it and a pending destroy carries it.
class PieceDefinition;

struct HitInfo {
    bool isByMatch = false;
    bool isSplashHit = false;
    bool isShowEffect = false;
    bool performPower = false;
    int matchColor = -1;
    float delay = 0;
    PieceDefinition* hitPD = nullptr;
};
