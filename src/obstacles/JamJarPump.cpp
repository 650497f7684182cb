// The jam-jar step: draws settled normal pieces into the jars under them and bursts full jars.
#include <algorithm>
#include <utility>

#include "board/Block.h"
#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/NormalPiece.h"
#include "engine/tween/Tweens.h"
#include "obstacles/JamJarPanel.h"
#include "obstacles/PanelFeed.h"

namespace {

constexpr float kDrawSeconds = 0.3f;

}  // namespace

// Checks both the rule object and the view, so the result is null for a missing cell, a cell whose
// panel is no longer a jar, or a jar without its view.
JamJar* JamJarPump::JarOf(Board* bd) {
    BoardPanel* panel = bd ? bd->Panel() : nullptr;
    if (!panel || !dynamic_cast<JamJarPanel*>(panel->PND())) return nullptr;
    return dynamic_cast<JamJar*>(panel->GetPanel());
}

void JamJarPump::ResetPump() {
    exploded = false;
    explodBds.clear();
    jamjars.clear();
    for (Board* bd : GM()->Boards())
        if (BoardPanel* panel = bd->Panel(); panel && dynamic_cast<JamJarPanel*>(panel->PND()))
            jamjars.push_back(bd);
}

bool JamJarPump::IsExplod() {
    explodBds.clear();
    for (Board* bd : jamjars)
        if (JamJar* jar = JarOf(bd); jar && jar->Durability() <= 0) {
            // One full jar is taken per call, so jars burst one after another; the next is found
            // once this burst is over.
            explodBds.push_back(bd);
            break;
        }
    return !explodBds.empty();
}

// The piece shrinks into the jar while its hit is delayed by the same 0.3 s, so it breaks on
// arrival. Without a view the hit still happens and onComplete is still passed on.
void JamJarPump::Move(Board* bd, Board* bdTop, std::function<void()> onComplete) {
    GamePiece* piece = bdTop->Piece();
    if (::Block* view = piece ? piece->Block() : nullptr) {
        engine::Transform& t = view->transform();
        auto seq = engine::tween::NewSequence();
        seq->Insert(0, engine::tween::Move(t, bd->Position(), kDrawSeconds));
        seq->Insert(0, engine::tween::Scale(t, engine::Vector3{0.01f, 0.01f, 0.01f}, kDrawSeconds));
    }
    bdTop->Hit(false, true, kDrawSeconds, false, nullptr, false, -1, std::move(onComplete));
}

void JamJarPump::PerformPower() {
    if (explodBds.empty()) return;
    Board* bd = explodBds.front();
    explodBds.erase(explodBds.begin());
    // The cell leaves the list before the burst starts, otherwise IsExplod would pick the same
    // full jar again while its panel is still there.
    jamjars.erase(std::remove(jamjars.begin(), jamjars.end(), bd), jamjars.end());
    BoardPanel* panel = bd->Panel();
    auto* rule = dynamic_cast<JamJarPanel*>(GM()->GetPanelDefinition(PanelDefinition::PanelType::JAMJAR));
    if (!panel || !rule) return;
    // While this is set, Next keeps returning this step; the routine's callback clears it.
    exploded = true;
    rule->StartRoutine(rule->PerformPower(panel, [this, bd] {
        exploded = false;
        // The cell turns basic, unless something else has taken it meanwhile.
        BoardPanel* layer = bd->Panel();
        if (!layer || !dynamic_cast<JamJarPanel*>(layer->PND())) return;
        layer->Durability(-1);
        layer->Destroy(false, true, -1, [](bool) {});
    }));
}

GamePump* JamJarPump::Next() {
    GameManager* gm = GM();
    if (exploded) return this;
    if (IsExplod()) {
        PerformPower();
        return this;
    }
    // A burst's hits and a cascade's last destroys settle first: a piece still moving or about to
    // go is not drawn in.
    if (!gm->IsAllBoardStable()) return this;
    bool drew = false;
    for (Board* bd : jamjars) {
        JamJar* jar = JarOf(bd);
        Board* top = bd->Top();
        if (!jar || !PanelFeed::TakesPieceAbove(bd)) continue;
        // The count drops at once but the jewel appears only in the callback, when the piece has
        // arrived. A jar going from 1 to 0 here bursts on a later call of Next.
        jar->Durability(jar->Durability() - 1);
        drew = true;
        Move(bd, top, [bd, top] {
            top->IsNeedDropCheck(true);
            // The jar is looked up again because the panel may have changed during the draw.
            if (JamJar* view = JarOf(bd)) view->SetSprite();
        });
    }
    // The drop step runs next, since the drawn pieces leave empty cells above the jars.
    if (drew) return gm->dropPump.get();
    if (!IsExplod()) return gm->cookieCutterPump.get();
    PerformPower();
    return this;
}
