/*
 * Shows the cutter's colour by switching between its child sprites, and carries out the cut by
 * turning the piece on the panel's own cell into a line piece. ShowHitEffect runs PerformPower
 * before it returns the wait, so the new piece is already there while the caller waits. Init must
 * have filled the sprite list before ChangePanelInfo can choose from it.
 */
#include "obstacles/CookieCutterPanel.h"

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/PieceDefinition.h"
#include "engine/core/GameObject.h"
#include "modules/LSTool.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

namespace {

constexpr float kCutWait = 0.1f;
constexpr int kColorCount = 6;

}  // namespace

void CookieCutter::Init() {
    sprites.clear();
    for (int i = 0; i < transform().childCount(); ++i)
        sprites.emplace_back(transform().GetChild(i)->gameObject().GetComponent<engine::SpriteRenderer>());
}

void CookieCutter::ChangePanelInfo(int colorIndex, int) {
    // The cast keeps an empty list from wrapping: size 0 gives a limit of -1, so colour 0 is
    // asserted. A negative colour passes and the loop hides every child.
    Debugger::Assert(colorIndex <= static_cast<int>(sprites.size()) - 1, "Out of ColorIndex Range!");
    for (size_t i = 0; i < sprites.size(); ++i)
        if (engine::SpriteRenderer* sr = sprites[i].get_if())
            sr->gameObject().SetActive(static_cast<int>(i) == colorIndex);
}

float CookieCutter::ShowHitEffect(BoardPanel* bp, int matchColor) {
    PerformPower(bp, matchColor);
    return kCutWait;
}

void CookieCutter::PerformPower(BoardPanel* bp, int matchColor) {
    Board* bd = bp ? bp->Owner() : nullptr;
    GameManager* gm = bd ? bd->GM() : nullptr;
    if (!gm) return;
    // A colour no piece has would make a line piece nothing can match; the cut leaves none.
    if (matchColor < 0 || matchColor >= kColorCount) {
        Debugger::Assert(false, "CookieCutter.PerformPower : colour " + std::to_string(matchColor) +
                                    " is no piece colour; no line piece.");
        return;
    }
    // The odds of 7 in 10 need the 10 to be excluded: 0 to 6 give vertical, 7 to 9 horizontal.
    const int r = LSCommon::LSTool::Rand(0, 10);
    const auto type = r <= 6 ? PieceDefinition::PieceType::VERTICAL : PieceDefinition::PieceType::HORIZONTAL;
    PieceDefinition* line = gm->GetPieceDefinition(type);
    Debugger::Assert(line != nullptr, "CookieCutter.PerformPower : no line piece is registered.");
    if (line) bd->ResetPiece(line, matchColor);
}
