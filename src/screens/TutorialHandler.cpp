/*
 * Turns a level index into a fixed list of tutorial steps and plays them one at a time over the
 * live board. SetTutorialLevel fills the queue, and NextTutorial clears the screen, moves the
 * front step into currentTutorial and draws it as a board step or an item step. While isTutorial
 * is set, CanMoveBlocks and CanClickBlocks compare what the player tries with currentTutorial, and
 * a permitted action hides the step but leaves it current until NextTutorial runs again. A step
 * that the present board cannot satisfy is reported and passed over, so the lesson does not get
 * stuck. Views are looked up through references that may be empty, and a missing one is skipped.
 */
#include "screens/TutorialHandler.h"

#include <utility>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "board/SLFUtils.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/pool/LSPool.h"
#include "modules/utility/SpriteCacheManager.h"
#include "platform/Debugger.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/DashBound.h"

using Larkspire::Diagnostics::Debugger;

namespace {

// Width of the cell numbering, and also its height where CellPosition checks the range: 9 * 9
// gives cells 0 to 80.
constexpr int kColumns = 9;
engine::Ref<TutorialHandler> current;

using Data = TutorialHandler::TutorialData;
using TYPE = TutorialHandler::TYPE;

// An empty pair leaves moveableBlocks unset. ShowBoardStep then offers the next button instead of
// the hand, and CanMoveBlocks refuses each swap during the step.
Data BoardStep(std::vector<int> blocks, std::vector<int> pair = {}) {
    Data d;
    d.blocks = std::move(blocks);
    if (!pair.empty()) d.moveableBlocks = std::move(pair);
    return d;
}

// With the default of -1 no cell is marked, and CanClickBlocks refuses every tap while the step is
// current.
Data ItemStep(GAME_ITEM item, int arrowBlock = -1) {
    Data d;
    d.tutorialType = TYPE::ITEMS;
    d.tutorialItem = item;
    d.arrowBlock = arrowBlock;
    return d;
}

// On a step with a pair this leaves neither button on screen, because the next button is hidden
// there too: the swap itself is the way on.
Data NoSkip(Data d) {
    d.showSkip = false;
    return d;
}

Data Described(Data d, std::string text) {
    d.desc = std::move(text);
    return d;
}

// A board step without blocks or pair: the curtain stays hidden, swaps are refused, and the next
// button is the way on.
Data Picture(const char* sprite) {
    Data d;
    d.imageTutorial = sprite;
    d.showSkip = false;
    return d;
}

// Cells are numbered x + 9y. In the first step of level 0, cells 38, 39 and 40 are (2,4), (3,4)
// and (4,4), and 49 is (4,5). Swapping the pair 49 and 40 therefore brings the upper piece down
// into the row beside 38 and 39.
std::vector<Data> LessonSteps(int levelIndex) {
    switch (levelIndex) {
        case 0:
            return {BoardStep({38, 39, 40, 49}, {49, 40}), BoardStep({32, 40, 41, 50}, {40, 41}),
                    BoardStep({22, 23, 24, 32}, {32, 23})};
        case 1:
            return {BoardStep({49, 56, 57, 58, 59}, {49, 58}), BoardStep({49, 50, 51, 59}, {59, 50})};
        case 2:
            return {BoardStep({40, 49, 57, 58, 59, 67}, {67, 58}), BoardStep({32, 40, 41, 42}, {32, 41}),
                    BoardStep({31, 40, 47, 48, 49, 58}, {58, 49}), BoardStep({31, 40}, {40, 31})};
        case 3:
            return {BoardStep({49, 56, 57, 58, 59, 60}, {49, 58}), BoardStep({49, 58}, {49, 58})};
        case 4:
            return {NoSkip(Described(BoardStep({38, 39, 40, 41, 47, 48, 49, 50, 56, 57, 58, 59}),
                                     "\n\n\nRemove all tiles in this level!")),
                    NoSkip(BoardStep({55, 56, 57, 58, 65}, {65, 56}))};
        case 8:
            return {ItemStep(GAME_ITEM::HAMMER, 31)};
        case 11:
            return {ItemStep(GAME_ITEM::SWIPE)};
        case 12: {
            Data d =
                NoSkip(Described(BoardStep({75}), "Take one of the yellow arrows\noff the marshmallow."));
            // Uncovers the goal markers besides cell 75. They get round masks, while the cell
            // keeps the basic one.
            d.maskBoardTriangels = true;
            d.objsMaskType = TutorialMask::TYPE::CIRCLE;
            return {d};
        }
        case 14:
            return {ItemStep(GAME_ITEM::VERTICAL)};
        case 18:
            return {ItemStep(GAME_ITEM::HORIZONTAL)};
        case 39:
            return {Picture("trailer1"), Picture("trailer2"), Picture("trailer3")};
        case 114:
            return {NoSkip(Described(BoardStep({58}),
                                     "When the remaining time reaches zero,\nthe dynamite will explode.\n"
                                     "Failure to remove it before exploding\nwill result in failure.")),
                    BoardStep({57, 58, 59, 66}, {66, 57}), BoardStep({49, 58, 67, 76}, {76, 67})};
        case 152:
            return {Described(BoardStep({0, 1, 2, 3, 5, 6, 7, 8, 9, 12, 13, 14, 17}),
                              "Jelly is still being produced.\nDon\u2019t get rid of it too quickly.")};
        case 177: {
            Data d = Described(BoardStep({51}),
                               "Purple gems are filled\nby matching blocks\nnext to the jewelry box.");
            // The arrow marks the same cell that is outlined, 51 or (6,5). With no pair given, the
            // step waits for the next or skip button.
            d.arrowBlock = 51;
            return {d};
        }
        case 209:
            return {Described(BoardStep({38, 39, 40, 41, 42, 48, 49, 50, 59}, {50, 59}),
                              "The lamp disappears\nonly when all lamps are lit.")};
        default:
            return {};
    }
}

// Splits a cell number into column and row: 49 gives 49 % 9 = 4 and 49 / 9 = 5, so (4,5). ShowStep
// does the reverse, and the two must agree.
Point CellPoint(int cell) {
    return Point(cell % kColumns, cell / kColumns);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(shown);
}

template <typename T>
void ShowOf(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.get_if()) c->gameObject().SetActive(shown);
}

// A cell the hammer cannot strike as the lesson shows it: no cell, a hole, a cutter, an ice pop.
bool Hammerable(const Board* bd) {
    // True when the hammer step may point at this cell. A missing cell counts as not strikable.
    if (!bd) return false;
    if (const PanelDefinition* pnd = bd->PND()) {
        if (pnd->panelType == PanelDefinition::PanelType::EMPTY ||
            pnd->panelType == PanelDefinition::PanelType::COOKIE_CUTTER)
            return false;
    }
    if (bd->IsFilled() && bd->PD() && bd->PD()->pieceType == PieceDefinition::PieceType::ICE_POP)
        return false;
    // A cell without a piece still passes, as long as its panel is neither of the two refused
    // above.
    return true;
}

// The pair can be played on the board as it stands: the two pieces combine, or one of them makes
// a run where it lands (what the board's swap accepts).
bool PairPlayable(const GameManager& gm, int first, int second) {
    Board* a = gm.Item(CellPoint(first));
    Board* b = gm.Item(CellPoint(second));
    // Both cells must hold a piece before the definitions and pieces are read below.
    if (!a || !b || !a->IsFilled() || !b->IsFilled()) return false;
    // Asked from both sides, since each piece's own definition decides what it combines with.
    if (a->PD()->IsCombinable(a->Piece(), b->Piece()) || b->PD()->IsCombinable(b->Piece(), a->Piece()))
        return true;
    // Tries each piece's colour at the other's cell, passing the direction between the two. One
    // matching side is enough, and a piece that is not matchable is not tried.
    return (b->Piece()->IsMatchable() && gm.CanBeMatched(a, b->ColorIndex(), a->GetNeighborDirection(b))) ||
           (a->Piece()->IsMatchable() && gm.CanBeMatched(b, a->ColorIndex(), b->GetNeighborDirection(a)));
}

}  // namespace

std::vector<TutorialHandler::TutorialData> TutorialHandler::Lesson(int levelIndex) {
    std::vector<TutorialData> steps = LessonSteps(levelIndex);
    for (size_t i = 0; i < steps.size(); ++i) {
        // Counts from 1 for the report of a dropped step. The level index stamped with it also
        // marks the step as part of a lesson, which turns on the pair check in ShowBoardStep.
        steps[i].step = static_cast<int>(i) + 1;
        steps[i].levelIndex = levelIndex;
    }
    return steps;
}

// Index 8 gives "TUTORIAL_8". The text is a stored key, so changing its form would hand out
// lessons again to players who already had them.
std::string TutorialHandler::PrefKey(int levelIndex) {
    return "TUTORIAL_" + std::to_string(levelIndex);
}

TutorialHandler* TutorialHandler::Current() {
    return current.get_if();
}

void TutorialHandler::Awake() {
    current = engine::Ref<TutorialHandler>(this);
}

void TutorialHandler::OnDestroy() {
    // Cleared only if it still points here, so a handler that woke later is not lost when an older
    // one is destroyed.
    if (current.get_if() == this) current = {};
}

// Fills the queue without showing anything; NextTutorial brings up the first step.
void TutorialHandler::SetTutorialLevel(int levelIndex) {
    tutorials.clear();
    StopHand();
    Show(pivot, false);
    const std::string key = PrefKey(levelIndex);
    // The queue was emptied above, so for a level already marked the next call of NextTutorial
    // finds nothing and goes idle.
    if (engine::Preferences::HasKey(key)) return;
    // Marked before any step shows: a lesson left early is not handed out again.
    engine::Preferences::SetInt(key, 1);
    engine::Preferences::Save();
    // The key is set even for a level whose lesson is empty. A lesson added to such a level later
    // would not reach players who have already entered it.
    for (TutorialData& step : Lesson(levelIndex)) tutorials.push_back(std::move(step));
}

void TutorialHandler::TutorialReset() {
    for (const engine::Ref<TutorialMask>& mask : masks)
        if (TutorialMask* m = mask.get_if()) LSPool::Abandon(&m->gameObject());
    // The list must be emptied with the hand-back, or the next reset would give the same masks
    // back again.
    masks.clear();
    if (engine::GameObject* hand = point.get_if()) {
        // The hand's tweens loop without end, so they have to be killed here. The hammer step's
        // pulse can stop at any size between 1 and 1.2, hence the scale is put back for the next
        // step.
        engine::TweenManager::Kill(engine::TweenId(&hand->transform()));
        hand->transform().SetLocalScale({1, 1, 1});
    }
    if (engine::GameObject* a = arrow.get_if()) engine::TweenManager::Kill(engine::TweenId(&a->transform()));
    Show(pivot, false);
    ShowOf(dashBound, false);
    Show(btnNext, false);
    Show(point, false);
    Show(imageTutorial, false);
    Show(btnSkip, false);
    if (engine::SpriteRenderer* c = curtain.get_if()) {
        // Undoes the setting of an item step, which darkens without holes. Board steps need the
        // curtain to stay open where the masks lie.
        c->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
        c->gameObject().SetActive(false);
    }
    if (PlayOverlayHandler* o = Overlay()) o->ShowTutorialCurtain(false);
    Show(arrow, false);
    if (engine::Text* text = desc.get_if()) text->text = "";
    Show(textBox, false);
    Show(gloveTutorial, false);
    Show(rocketTutorial, false);
    Show(skateTutorial, false);
    Show(blocker, false);
}

// The reset comes first so that nothing of the old step remains under the new one. The show
// methods may call this again to drop a step, so isTutorial and currentTutorial are settled before
// them, and the innermost call leaves the final state.
void TutorialHandler::NextTutorial() {
    TutorialReset();
    isTutorial = !tutorials.empty();
    if (tutorials.empty()) {
        currentTutorial.reset();
        Show(pivot, false);
        return;
    }
    currentTutorial = std::move(tutorials.front());
    tutorials.pop_front();
    if (currentTutorial->tutorialType == TYPE::BOARD)
        ShowBoardStep(*currentTutorial);
    else
        ShowItemStep(*currentTutorial);
}

engine::Vector3 TutorialHandler::CellPosition(int cell) const {
    GameManager* g = gm.get_if() ? gm.get_if() : SLFUtils::GM();
    // A cell outside 0 to 80, or a missing board, yields the zero vector rather than an error.
    const Board* bd = g && cell >= 0 && cell < kColumns * kColumns ? g->Item(cell) : nullptr;
    return bd ? bd->Position() : engine::Vector3{};
}

TutorialMask* TutorialHandler::TakeMask(TutorialMask::TYPE type) {
    engine::GameObject* parent = pivot.get_if();
    TutorialMask* mask = LSPool::GetItem<TutorialMask>(TutorialMask::kTemplate, parent);
    if (!mask) return nullptr;
    mask->SetMask(type);
    // Each mask taken must be listed here, since TutorialReset gives back just what is in this
    // list.
    masks.push_back(engine::Ref<TutorialMask>(mask));
    return mask;
}

// Draws a step on the board and sets each view either on or off. The pair check applies to lesson
// steps while the game is in its play state; steps from ShowStep keep level index -1 and are shown
// as given.
void TutorialHandler::ShowBoardStep(TutorialData& data) {
    GameManager* g = gm.get_if() ? gm.get_if() : SLFUtils::GM();
    // A pair that makes nothing on the board as it stands would hold the player on this step
    // with only Skip: the step goes, as the hammer lesson does on a cell it cannot strike.
    if (g && data.levelIndex >= 0 && g->State() == SLF_GAMESTATE::PLAY && data.moveableBlocks &&
        data.moveableBlocks->size() == 2 &&
        !PairPlayable(*g, (*data.moveableBlocks)[0], (*data.moveableBlocks)[1])) {
        Debugger::Assert(false, "TutorialHandler.ShowBoardStep : the pair " +
                                    std::to_string((*data.moveableBlocks)[0]) + ", " +
                                    std::to_string((*data.moveableBlocks)[1]) + " of level Index " +
                                    std::to_string(data.levelIndex) + " step " + std::to_string(data.step) +
                                    " makes nothing on this board.");
        // The argument refers to currentTutorial, which this call replaces or empties. Nothing may
        // read it afterwards, so the return must follow at once.
        NextTutorial();
        return;
    }
    Show(pivot, true);
    std::vector<Point> outline;
    if (data.blocks) {
        if (engine::SpriteRenderer* c = curtain.get_if()) c->gameObject().SetActive(true);
        for (int cell : *data.blocks) {
            if (TutorialMask* mask = TakeMask(data.maskType)) {
                // A pooled mask may still carry the scale of an earlier use, so it is set to 1
                // before being fitted to the cell.
                mask->transform().SetLocalScale({1, 1, 1});
                SLFUtils::autoScalePadded(&mask->gameObject());
                mask->transform().SetPosition(CellPosition(cell));
            }
            // Collected even when no mask could be had, so the outline still covers all the step's
            // cells.
            outline.push_back(CellPoint(cell));
        }
    } else {
        ShowOf(curtain, false);
    }
    if (data.maskBoardTriangels && g) {
        std::vector<engine::Ref<engine::GameObject>> objs;
        for (engine::GameObject* o : g->Triangels()) objs.emplace_back(o);
        data.maskObjs = std::move(objs);
    }
    if (data.maskObjs) {
        for (const engine::Ref<engine::GameObject>& ref : *data.maskObjs) {
            engine::GameObject* o = ref.get_if();
            // An object may be gone by the time the step is shown; it is skipped and the others
            // still get their masks.
            if (!o) continue;
            if (TutorialMask* mask = TakeMask(data.objsMaskType)) {
                mask->transform().SetLocalScale(o->transform().localScale());
                mask->transform().SetPosition(o->transform().position());
            }
        }
    }
    if (DashBound* bound = dashBound.get_if(); bound && !outline.empty()) {
        bound->gameObject().SetActive(true);
        if (g) {
            if (DashBound* boardBound = g->bound.get_if()) {
                // Takes the world position of the board's own bound so that the outline lines up
                // with the cells, then sets the local depth to 0.
                engine::Vector3 at = boardBound->transform().position();
                bound->transform().SetPosition(at);
                engine::Vector3 local = bound->transform().localPosition();
                local.z = 0;
                bound->transform().SetLocalPosition(local);
            }
            bound->blockScale = g->Size();
        }
        bound->SetBlockPositions(outline);
        bound->transform().SetLocalScale({1, 1, 1});
        if (engine::MeshRenderer* r = bound->Renderer()) {
            r->sortingLayerName = "GameBoard";
            r->sortingOrder = 11;
            meshRenderer = engine::Ref<engine::MeshRenderer>(r);
        }
    } else {
        ShowOf(dashBound, false);
    }
    if (data.moveableBlocks && data.moveableBlocks->size() == 2) {
        // With a pair to play, the next button is withheld: the player makes the swap or uses skip
        // where it is shown.
        Show(btnNext, false);
        if (engine::GameObject* hand = point.get_if()) {
            hand->SetActive(true);
            const engine::Vector3 from = CellPosition((*data.moveableBlocks)[0]);
            const engine::Vector3 to = CellPosition((*data.moveableBlocks)[1]);
            hand->transform().SetPosition(from);
            // Restart jumps back to the first cell after each one-second pass, so the hand shows a
            // drag in one direction, although CanMoveBlocks accepts the pair in either order.
            engine::tween::Move(hand->transform(), to, 1.0f)->SetLoops(-1, engine::LoopType::Restart);
        }
    } else {
        Show(btnNext, true);
        Show(point, false);
    }
    if (data.arrowBlock > 0) {
        if (engine::GameObject* a = arrow.get_if()) {
            a->SetActive(true);
            engine::Vector3 at = CellPosition(data.arrowBlock);
            const float y = at.y;
            at.y = y + 1.5f;
            a->transform().SetPosition(at);
            // Yoyo swings the arrow between 1.5 and 1.6 above the cell. For a cell at height 2 it
            // moves from 3.5 to 3.6 and back, 0.3 seconds each way.
            engine::tween::MoveY(a->transform(), y + 1.6f, 0.3f)->SetLoops(-1, engine::LoopType::Yoyo);
        }
    } else {
        Show(arrow, false);
    }
    if (data.imageTutorial) {
        Show(imageTutorial, true);
        if (engine::Image* image = imageTutorialImg.get_if()) {
            auto* cache = OrvModule::Utility::SpriteCacheManager::Instance();
            image->SetSprite(cache ? cache->GetSprite(*data.imageTutorial)
                                   : engine::Sprites::FindOrPlaceholder(*data.imageTutorial));
        }
    } else {
        Show(imageTutorial, false);
    }
    if (engine::Text* text = desc.get_if()) text->text = data.desc;
    Show(textBox, !data.desc.empty());
    Show(btnSkip, data.showSkip);
}

// Neither the next nor the skip button is shown for an item step; TutorialReset has hidden both.
// The hammer step points at a cell on the uncovered board, while the other three boosters darken
// the whole view and open their own panel.
void TutorialHandler::ShowItemStep(TutorialData& data) {
    Show(pivot, true);
    switch (data.tutorialItem) {
        case GAME_ITEM::HAMMER:
            if (data.arrowBlock > 0) {
                GameManager* g = gm.get_if() ? gm.get_if() : SLFUtils::GM();
                if (g && !Hammerable(g->Item(data.arrowBlock))) {
                    // The lesson would wait for a strike the hammer refuses there: it goes on.
                    Debugger::Assert(false, "TutorialHandler.ShowItemStep : cell " +
                                                std::to_string(data.arrowBlock) + " cannot be hammered.");
                    // As in ShowBoardStep, this replaces the step the argument refers to, so the
                    // method must return without touching it again.
                    NextTutorial();
                    return;
                }
                if (engine::GameObject* hand = point.get_if()) {
                    hand->SetActive(true);
                    hand->transform().SetPosition(CellPosition(data.arrowBlock));
                    // Pulses the hand between its normal size and 1.2 until its tween is killed.
                    engine::tween::Scale(hand->transform(), 1.2f, 1.0f)->SetLoops(-1, engine::LoopType::Yoyo);
                }
            }
            break;
        case GAME_ITEM::SWIPE:
        case GAME_ITEM::VERTICAL:
        case GAME_ITEM::HORIZONTAL:
            if (engine::SpriteRenderer* c = curtain.get_if()) {
                // Without mask interaction the curtain has no holes and covers the whole board
                // behind the panel.
                c->maskInteraction = engine::SpriteMaskInteraction::None;
                c->gameObject().SetActive(true);
            }
            // The curtain is in the board's world; the HUD above it darkens through its own masks.
            if (PlayOverlayHandler* o = Overlay()) o->ShowTutorialCurtain(true);
            Show(data.tutorialItem == GAME_ITEM::SWIPE      ? gloveTutorial
                 : data.tutorialItem == GAME_ITEM::VERTICAL ? rocketTutorial
                                                            : skateTutorial,
                 true);
            Show(blocker, true);
            break;
        default:
            break;
    }
    // Comes last so that the overlay is not told of a hammer step that was dropped above.
    if (PlayOverlayHandler* o = Overlay()) o->ShowItemTutorial(static_cast<int>(data.tutorialItem));
}

PlayOverlayHandler* TutorialHandler::Overlay() const {
    if (PlayOverlayHandler* o = overlay.get_if()) return o;
    GameManager* g = gm.get_if() ? gm.get_if() : SLFUtils::GM();
    return g ? g->playOverlayHandler.get_if() : nullptr;
}

// Stops the hand where it is; its scale and visibility are left as they are.
void TutorialHandler::StopHand() {
    if (engine::GameObject* hand = point.get_if())
        engine::TweenManager::Kill(engine::TweenId(&hand->transform()));
}

// Answers whether a swap may go ahead, and has a side effect: accepting the step's pair also takes
// the step off the screen. Ask it when a swap is really being tried, not as a plain query.
bool TutorialHandler::CanMoveBlocks(const Board* b1, const Board* b2) {
    ++canMoveAsks;
    // Outside a tutorial every swap is allowed. If a tutorial is flagged but has no current step,
    // none is.
    if (!isTutorial || !currentTutorial) return !isTutorial;
    if (currentTutorial->tutorialType == TYPE::ITEMS) return true;
    if (!currentTutorial->moveableBlocks || currentTutorial->moveableBlocks->size() != 2 || !b1 || !b2)
        return false;
    const Point first = CellPoint((*currentTutorial->moveableBlocks)[0]);
    const Point second = CellPoint((*currentTutorial->moveableBlocks)[1]);
    const Point p = b1->PT();
    const Point q = b2->PT();
    // With the pair 49 and 40, a swap between (4,5) and (4,4) passes whichever cell comes first,
    // and any other is refused.
    if (!((p == first && q == second) || (p == second && q == first))) return false;
    StopHand();
    // The views go but the step stays current, so other swaps are still refused until NextTutorial
    // moves on.
    Show(pivot, false);
    return true;
}

bool TutorialHandler::CanClickBlocks(Point pt) {
    if (!isTutorial || !currentTutorial || currentTutorial->tutorialType != TYPE::ITEMS) return true;
    // For the hammer step on cell 31 just the tap at (4,3) passes, as 31 % 9 = 4 and 31 / 9 = 3.
    if (currentTutorial->arrowBlock < 0 || !(pt == CellPoint(currentTutorial->arrowBlock))) return false;
    if (pt.x < 0 || pt.x >= kColumns || pt.y < 0) return false;
    // Clears the hand and the other views before the booster acts. The step itself remains current
    // until NextTutorial is called.
    TutorialReset();
    return true;
}

void TutorialHandler::OnClickNext() {
    NextTutorial();
}

// Drops the rest of the lesson for good: SetTutorialLevel marked the level before the first step
// appeared, so it will not queue these steps again.
void TutorialHandler::OnClickSkip() {
    TutorialReset();
    tutorials.clear();
    isTutorial = false;
    currentTutorial.reset();
    Show(pivot, false);
}

void TutorialHandler::ShowStep(std::vector<Point> movable) {
    tutorials.clear();
    TutorialData step;
    // Turns points back into cell numbers, so (4,5) becomes 4 + 9 * 5 = 49. Any other count than
    // two leaves the step without a pair: swaps are refused and the next button is shown.
    if (movable.size() == 2)
        step.moveableBlocks =
            std::vector<int>{movable[0].x + kColumns * movable[0].y, movable[1].x + kColumns * movable[1].y};
    step.step = 1;
    tutorials.push_back(std::move(step));
    NextTutorial();
}
