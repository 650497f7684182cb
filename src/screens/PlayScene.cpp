/*
 * Plays a level without a person at the screen and reports it as JSON lines. A move list is parsed
 * into entries, each entry becomes pointer events pushed one a frame, and the driver waits for the
 * board to come to rest before it prints a line and takes the next entry. Configure stores a setup
 * that Build or AttachDriver later copies into a new driver, so it has to run before the scene is
 * built. From then on Update does the work, in a fixed order: gesture under way, end of level,
 * popups, settling, next move.
 */
#include "screens/PlayScene.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/BoardTemplates.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlatformEvents.h"
#include "engine/core/UniformRandom.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "leveldata/Level.h"
#include "metagame/ItemManager.h"
#include "modules/LSTool.h"
#include "screenfw/PageManager.h"
#include "screenfw/PopupManager.h"
#include "screens/ClearAnimationHandler.h"
#include "screens/Function.h"
#include "screens/ItemHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/PlaySceneHandler.h"
#include "screens/play/PlayOverlayView.h"
#include "screens/tutorial/TutorialDriver.h"

namespace {

// Indexed by ColorIndex, so 0 gives 'r' and 5 gives 'o'. PieceMark's range check relies on there
// being six letters.
constexpr std::string_view kColorLetters = "rygbpo";

// Reads a number off the front and moves the view past it: "4-3,5" yields 4 and leaves "-3,5". On
// failure, a number too big for int included, the view stays where it was. A leading minus is
// accepted, so "-1,2" parses here and is turned away later by OnBoard.
bool ReadInt(std::string_view& text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end == text.data()) return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

bool ReadChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// A failure can come after x and the comma were already taken from the view, so a caller has to
// give up the whole token rather than try another form on what is left.
bool ReadPoint(std::string_view& text, Point& pt) {
    return ReadInt(text, pt.x) && ReadChar(text, ',') && ReadInt(text, pt.y);
}

// The boosters' words in the lines, with their wallet kinds.
const std::pair<const char*, ItemManager::ITEM_TYPE> kBoosterCounts[] = {
    {"hammer", ItemManager::ITEM_TYPE::HAMMER},
    {"swipe", ItemManager::ITEM_TYPE::SWIPE},
    {"vertical", ItemManager::ITEM_TYPE::VERTICAL},
    {"horizontal", ItemManager::ITEM_TYPE::HORIZONTAL}};

std::string ItemName(GAME_ITEM item) {
    static constexpr std::array<const char*, 6> kNames = {"HAMMER", "SWIPE", "VERTICAL", "HORIZONTAL", "BOMB", "NONE"};
    // A negative value turns into a huge index here, so it too misses the table and is printed as
    // its number.
    const auto i = static_cast<size_t>(item);
    return i < kNames.size() ? kNames[i] : std::to_string(static_cast<int>(item));
}

bool OnBoard(Point pt) {
    return pt.x >= 0 && pt.x < GameManager::WIDTH && pt.y >= 0 && pt.y < GameManager::HEIGHT;
}

// Reads the piece definition without a check, so it is meant for a cell that holds a piece;
// CellMark asks IsFilled first.
char PieceMark(const Board& bd) {
    using PieceType = PieceDefinition::PieceType;
    switch (bd.PD()->pieceType) {
        case PieceType::NORMAL: {
            // A normal piece whose colour index lies outside 0 to 5 shares '*' with the piece
            // types that have no mark of their own.
            const int color = bd.ColorIndex();
            return color >= 0 && color < 6 ? kColorLetters[static_cast<size_t>(color)] : '*';
        }
        case PieceType::HORIZONTAL:
            return 'H';
        case PieceType::VERTICAL:
            return 'V';
        case PieceType::BOMB:
            return 'B';
        case PieceType::SPECIAL_FIVE:
            return 'S';
        case PieceType::X:
            return 'X';
        default:
            return '*';
    }
}

char CellMark(const Board& bd) {
    // The panel is asked before the piece, so an EMPTY or INVISIBLE_OBSTRUCTION cell shows its
    // panel mark whatever else it holds.
    if (const PanelDefinition* pnd = bd.PND()) {
        if (pnd->panelType == PanelDefinition::PanelType::EMPTY) return '#';
        if (pnd->panelType == PanelDefinition::PanelType::INVISIBLE_OBSTRUCTION) return '_';
    }
    return bd.IsFilled() ? PieceMark(bd) : '.';
}

// The one setup shared by Configure, Build and AttachDriver. It is handed out by reference and
// copied from, not emptied, so building the scene again without a new Configure plays the same
// setup.
PlayScene::Setup& PendingSetup() {
    static PlayScene::Setup setup;
    return setup;
}

BoardScene& Built() {
    static BoardScene scene;
    return scene;
}

// Written by both Build and AttachDriver, so it refers to whichever driver was made last.
engine::Ref<PlayDriver>& BuiltDriver() {
    static engine::Ref<PlayDriver> driver;
    return driver;
}

// Aims at the cell's present position as the main camera sees it, so it works for any screen size.
// Without a camera or a cell at that point no event is pushed, and the caller's gesture still
// moves on a step.
void PushPointer(engine::PlatformEvent::Kind kind, const GameManager& gm, Point pt) {
    engine::Camera* camera = engine::Camera::main();
    Board* bd = gm.Item(pt);
    if (!camera || !bd) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(bd->Position());
    engine::PlatformEvent event;
    event.kind = kind;
    event.position = {screen.x, screen.y};
    engine::PlatformEvents::Push(std::move(event));
}

}  // namespace

// A vector rather than a map, so ParsePlayMoves lists the words in this order when it explains a
// wrong one.
const std::vector<std::pair<std::string, std::string>>& PlayMove::Presses() {
    static const std::vector<std::pair<std::string, std::string>> presses = {
        {"hammer", "PlayOverlay/Hammer"}, {"swipe", "PlayOverlay/Swipe"},
        {"vertical", "PlayOverlay/Vertical"}, {"horizontal", "PlayOverlay/Horizontal"},
        {"next", "Tutorial/Next"},          {"skip", "Tutorial/Skip"},
        {"ok", "Tutorial/OK"}};
    return presses;
}

// The match is exact and case matters: "hammer" finds its path, "Hammer" gives nothing.
std::optional<std::string> PlayMove::PressPath(std::string_view word) {
    for (const auto& [name, path] : Presses())
        if (name == word) return path;
    return std::nullopt;
}

// Splits at spaces and lets each token's first character choose its form: a letter means a press,
// anything else must start with a point. One bad token rejects the whole text, so a list is never
// played in part. `error` may be null and is left alone on success.
std::optional<std::vector<PlayMove>> ParsePlayMoves(std::string_view text, std::string* error) {
    std::vector<PlayMove> out;
    // Returns an empty optional of the function's own type, so a branch can record the reason and
    // leave in one statement.
    auto fail = [&](const std::string& why) -> std::optional<std::vector<PlayMove>> {
        if (error) *error = why;
        return std::nullopt;
    };
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(at, end - at);
        const std::string quoted = "\"" + std::string(token) + "\"";
        at = end;
        PlayMove move;
        // The cast is needed because isalpha is undefined for negative char values, which bytes
        // above 127 can be. The token has at least one character, since spaces were skipped before
        // it was cut.
        if (std::isalpha(static_cast<unsigned char>(token.front()))) {
            if (!PlayMove::PressPath(token)) {
                std::string words;
                for (const auto& [name, path] : PlayMove::Presses()) words += (words.empty() ? "" : ", ") + name;
                return fail(quoted + " is not a press (" + words + ")");
            }
            move.kind = PlayMove::Kind::Press;
            move.press = std::string(token);
            out.push_back(move);
            continue;
        }
        std::string_view rest = token;
        if (!ReadPoint(rest, move.from))
            return fail(quoted + " is not x1,y1-x2,y2, x,y or a press");
        // A point with nothing after it is a tap. Anything left over has to be the second half of
        // a drag.
        if (rest.empty()) {
            if (!OnBoard(move.from)) return fail(quoted + " is off the board (0..8)");
            move.kind = PlayMove::Kind::Tap;
            out.push_back(move);
            continue;
        }
        if (!ReadChar(rest, '-') || !ReadPoint(rest, move.to) || !rest.empty())
            return fail(quoted + " is not x1,y1-x2,y2, x,y or a press");
        if (!OnBoard(move.from) || !OnBoard(move.to)) return fail(quoted + " leaves the board (0..8)");
        // The two distances are added, which rules out diagonals and standing still: 3,4-3,5 gives
        // 0 + 1 = 1 and passes, 3,4-4,5 gives 2 and 3,4-3,4 gives 0, and both fail.
        if (std::abs(move.from.x - move.to.x) + std::abs(move.from.y - move.to.y) != 1)
            return fail(quoted + " is not a drag to a neighbouring cell");
        // The kind is not set here because a new PlayMove is already a Swap.
        out.push_back(move);
    }
    // Reached for an empty text and for one made of spaces alone, so a successful result holds at
    // least one move.
    if (out.empty()) return fail("no moves given");
    return out;
}

std::vector<std::string> BoardRows(const GameManager& gm) {
    std::vector<std::string> rows;
    // Board rows count from the bottom, so y runs downwards to put the top row first in the
    // output.
    for (int y = GameManager::HEIGHT - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < GameManager::WIDTH; ++x) {
            const Board* bd = gm.Item(x, y);
            // A missing cell is drawn like an EMPTY panel, which keeps each row at full width and
            // the column positions right.
            row += bd ? CellMark(*bd) : '#';
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string GameStateName(const GameManager& gm) {
    static constexpr std::array<const char*, 7> kNames = {"PENDING", "PLAY",  "PAUSE", "SHUFFLE",
                                                          "FINAL",   "BONUS", "OVER"};
    const auto index = static_cast<size_t>(gm.State());
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int>(gm.State()));
}

GameManager* PlayDriver::Gm() const {
    return SLFUtils::GM();
}

void PlayDriver::OnEnable() {
    // The handler logs and raises a flag, nothing more. Update acts on the flag in its own frame,
    // so no line is printed from inside the call that ended the game.
    gameOver = SLFRelay::OnGameOver.Subscribe([this](bool won, int grade, int score) {
        GameManager* gm = Gm();
        const std::string key = gm && gm->CurrentLevel && gm->CurrentLevel->key ? *gm->CurrentLevel->key : "";
        engine::Log::Info("Play: " + key + (won ? " cleared" : " failed") + ", score " +
                          std::to_string(score) + ", grade " + std::to_string(grade));
        gameOverSeen = true;
    });
}

bool PlayDriver::Playing() const {
    GameManager* gm = Gm();
    // The live state is asked as well as the latch, so the answer is right even before the first
    // Update has seen PLAY.
    return reachedPlay || (gm && gm->State() == SLF_GAMESTATE::PLAY);
}

bool PlayDriver::GameOverPopupOpen() {
    // Open means its opening has ended, as the screen trace reports it.
    if (PopupManager::IsChanging()) return false;
    // Looks through the whole stack, so an end popup still counts with another popup lying over
    // it.
    for (const std::string& name : PopupManager::StackNames())
        if (name == "FailPopup" || name == "ClearPopup") return true;
    return false;
}

// Sends the press now and keeps its position in pendingUp; the next StepPopups call sends the
// release at the same spot, so press and release fall in different frames.
void PlayDriver::Click(const char* path) {
    engine::GameObject* object = engine::InputScript::FindPath(path);
    auto centre = object ? engine::InputScript::ScreenCentre(*object) : std::nullopt;
    if (!centre) {
        engine::Log::Error(std::string("Play: no ") + path + " to click");
        // Nothing was pressed, so no release is due. StepPopups counts these 30 down, one a call,
        // before it tries again, which keeps the error from being logged each frame.
        clickCooldown = 30;
        return;
    }
    engine::PlatformEvent event;
    event.kind = engine::PlatformEvent::Kind::PointerDown;
    event.position = *centre;
    engine::PlatformEvents::Push(std::move(event));
    pendingUp = centre;
}

// Update stops for the frame when this returns true, so no board move is made under a popup. One
// call does one thing: send a due release, count down the wait, or answer the offer.
bool PlayDriver::StepPopups() {
    // Comes before the look at the popup stack, so a press gets its release even when the popup
    // has closed in between.
    if (pendingUp) {
        engine::PlatformEvent event;
        event.kind = engine::PlatformEvent::Kind::PointerUp;
        event.position = *pendingUp;
        engine::PlatformEvents::Push(std::move(event));
        pendingUp.reset();
        clickCooldown = 6;
        return true;
    }
    PopupHandler* top = PopupManager::CurrentPopup();
    if (!top) {
        // The popup is gone, so the next continue offer starts afresh and may be paid for again.
        closeClicks = 0;
        return false;
    }
    if (clickCooldown > 0) {
        --clickCooldown;
        return true;
    }
    // Other popups are waited out without a click, and an offer still opening or closing is left
    // alone until it stands still.
    if (top->GetName() != "ContinuePopup" || PopupManager::IsChanging()) return true;
    // Taken while the coins last; else Close twice: the warning, then the refusal.
    const bool paid = closeClicks == 0 && continuesTaken < continues &&
                      ItemManager::ItemCount(ItemManager::ITEM_TYPE::COIN) >= kContinuePrice;
    if (paid) {
        ++continuesTaken;
        Click("ContinuePopup/Continue");
    } else {
        ++closeClicks;
        Click("ContinuePopup/Close");
    }
    return true;
}

void PlayDriver::OnDisable() {
    // The callback holds a bare `this`, so the subscription must not outlast the enabled driver.
    gameOver.Reset();
}

bool PlayDriver::Settled() const {
    GameManager* gm = Gm();
    // Cells stay STABLE while an accepted swap's pieces travel, so the swap is asked for too.
    if (!gm) return false;
    // A spent booster plays out (its animation, the glove's flight) before the board moves.
    const ItemHandler* bar = gm->itemHandler.get_if();
    // A booster that is selected while IsUsing holds does not block. That lets a "hammer" press
    // settle, so the tap that picks its target can follow.
    const bool boosterPlaying = bar && bar->SelectedItem() != GAME_ITEM::NONE && !ItemHandler::IsUsing();
    return gm->State() == SLF_GAMESTATE::PLAY && gm->IsStable() && gm->IsFinishDropAndMatch() &&
           gm->IsAllBoardStable() && !gm->IsSwapping() && !boosterPlaying;
}

std::string PlayDriver::StateLine() const {
    GameManager* gm = Gm();
    if (!gm) return "{}";
    // The ordered form prints the keys in the order they are added; the plain json type would sort
    // them by name.
    nlohmann::ordered_json line;
    line["moves"] = gm->Moves();
    line["score"] = gm->Score();
    line["state"] = GameStateName(*gm);
    // Begun as an object, since a default value would print null instead of {} on a level without
    // goals.
    nlohmann::ordered_json goals = nlohmann::ordered_json::object();
    if (PlayOverlayHandler* overlay = gm->playOverlayHandler.get_if())
        for (const PlayOverlayHandler::Goal& goal : overlay->Goals()) goals[goal.key] = goal.remain;
    line["goals"] = std::move(goals);
    line["board"] = BoardRows(*gm);
    nlohmann::ordered_json items = nlohmann::ordered_json::object();
    for (const auto& [word, type] : kBoosterCounts) items[word] = ItemManager::ItemCount(type);
    line["items"] = std::move(items);
    line["selected"] = ItemName(gm->SelectedItem());
    line["tutorial"] = TutorialDriver::LineState();
    return line.dump();
}

void PlayDriver::Emit() {
    if (output) output(StateLine());
}

// Tests for a different move count, not a higher one, so a count that falls back also gives a
// line. It starts at 0, so an untouched board prints nothing.
void PlayDriver::ReportFreeMove() {
    GameManager* gm = Gm();
    if (mode != Mode::Free || !gm || gm->Moves() == reportedMoves) return;
    reportedMoves = gm->Moves();
    Emit();
}

// Can be called again without harm: the `finished` flag lets the end line out once and also makes
// Update return at once.
void PlayDriver::Finish() {
    if (finished) return;
    // The last move's line first, when the end came before the driver's own frame saw it settle.
    ReportFreeMove();
    Emit();
    finished = true;
}

// A move list is handed out in order and runs out. Autoplay asks the tutorial first and takes the
// board's hint when no lesson wants a move, because a lesson may accept nothing but its own move.
bool PlayDriver::NextMove(PlayMove& move) {
    if (mode == Mode::Moves) {
        if (nextMove >= moves.size()) return false;
        move = moves[nextMove++];
        return true;
    }
    lessonMove = false;
    if (const TutorialMove lesson = TutorialDriver::AutoplayMove(); lesson.kind != TutorialMove::Kind::None) {
        move = PlayMove{};
        move.from = lesson.from;
        move.to = lesson.to;
        move.press = lesson.press;
        move.kind = lesson.kind == TutorialMove::Kind::Swap  ? PlayMove::Kind::Swap
                    : lesson.kind == TutorialMove::Kind::Tap ? PlayMove::Kind::Tap
                                                             : PlayMove::Kind::Press;
        // The same step asking for the same move again and again is a lesson the board cannot
        // follow: autoplay stops rather than loop.
        const std::string key = TutorialDriver::LineState().dump() + " " + std::to_string(static_cast<int>(move.kind)) +
                                " " + move.from.ToString() + " " + move.to.ToString() + " " + move.press;
        // The key holds the tutorial's state as well as the move, so the same move in a later step
        // starts again at 0. Five equal requests in a row count 0, 1, 2, 3, 4, and the fifth meets
        // the limit of 4 and stops autoplay.
        lessonRepeats = key == lastLessonMove ? lessonRepeats + 1 : 0;
        lastLessonMove = key;
        if (lessonRepeats >= kLessonRepeats) {
            engine::Log::Error("Play: the lesson's move " + key + " did not take; autoplay stops");
            return false;
        }
        lessonMove = true;
        return true;
    }
    Board* from = nullptr;
    Board* to = nullptr;
    // False here means the board has no hint at the moment. In autoplay Update then does nothing
    // and asks again in the next frame. Gm() is used unchecked because Update has already tested
    // it.
    if (!Gm()->GetSuggestedMove(from, to)) return false;
    move = PlayMove{};
    move.from = from->PT();
    move.to = to->PT();
    return true;
}

// Queues the gesture and notes the move count before it, which Update compares later to tell an
// accepted swap from a refused one.
void PlayDriver::Perform(const PlayMove& move) {
    ++turns;
    awaitingSettle = true;
    movesBefore = Gm()->Moves();
    // Press, drag to the neighbour and release, a frame apart, as a finger would.
    queued.push_back(move);
    gestureStep = 0;
    // Update does not reach the countdown while gesture events are going out, so these four frames
    // start after the release and give the board time to react before Settled is believed.
    settleDelay = 4;
}

// Sends one event a call: three for a swap, two for a tap or a press. True uses up the frame;
// false comes from a press whose button is not on screen, and lets Update go on in the same frame.
bool PlayDriver::StepGesture(GameManager& gm) {
    // A reference into the queue, so the entry may be erased only after its last use.
    const PlayMove& move = queued.front();
    using Kind = engine::PlatformEvent::Kind;
    bool done = false;
    switch (move.kind) {
        case PlayMove::Kind::Swap: {
            const Kind kinds[] = {Kind::PointerDown, Kind::PointerMove, Kind::PointerUp};
            PushPointer(kinds[gestureStep], gm, gestureStep == 0 ? move.from : move.to);
            done = ++gestureStep == 3;
            break;
        }
        case PlayMove::Kind::Tap:
            PushPointer(gestureStep == 0 ? Kind::PointerDown : Kind::PointerUp, gm, move.from);
            done = ++gestureStep == 2;
            break;
        case PlayMove::Kind::Press: {
            if (gestureStep == 0) {
                const std::string path = PlayMove::PressPath(move.press).value_or("");
                engine::GameObject* object = engine::InputScript::FindPath(path);
                // The position is found once, on the press, and kept for the release, so both land
                // on one spot even if the button moves.
                pressAt = object && object->activeInHierarchy() ? engine::InputScript::ScreenCentre(*object)
                                                                : std::nullopt;
                if (!pressAt) {
                    engine::Log::Warning("Play: \"" + move.press + "\" has no " + path + " on screen; skipped");
                    // Nothing happened: the entry gets no line of its own.
                    awaitingSettle = false;
                    queued.erase(queued.begin());
                    return false;
                }
            }
            engine::PlatformEvent event;
            event.kind = gestureStep == 0 ? Kind::PointerDown : Kind::PointerUp;
            event.position = *pressAt;
            engine::PlatformEvents::Push(std::move(event));
            done = ++gestureStep == 2;
            break;
        }
    }
    if (done) queued.erase(queued.begin());
    return true;
}

void PlayDriver::Update() {
    GameManager* gm = Gm();
    if (!gm || finished) return;
    // Latched, because the state may have left PLAY again by the time Playing is asked.
    reachedPlay = reachedPlay || gm->State() == SLF_GAMESTATE::PLAY;
    if (!queued.empty() && StepGesture(*gm)) return;
    if (gameOverSeen) {
        gameOverSeen = false;
        // The move that ended the level gets its line too, so every move has one.
        if (awaitingSettle) {
            awaitingSettle = false;
            Emit();
        }
        // Off the page the event alone ends the level. On the page the driver goes on, since a
        // continue may still be bought.
        if (!onPage) ended = true;
    }
    if (onPage) {
        // The game is over once its fail or clear popup is up, or the page is left without one.
        const PageHandler* current = PageManager::CurrentPage();
        const bool onPlayPage = current && current->GetName() == "PlayScene";
        // Being off the play page counts as leaving it only once it has been seen; otherwise the
        // frames before the page opens would end the run.
        if (GameOverPopupOpen() || (sawPlayPage && !onPlayPage && !PageManager::IsChanging())) ended = true;
        sawPlayPage = sawPlayPage || onPlayPage;
    }
    // In free play the player or the script answers the continue offer (its video included).
    if (!ended && onPage && mode != Mode::Free && StepPopups()) return;
    if (ended) {
        // Free play without an output has nothing to print, so the driver idles without being
        // marked finished.
        if (mode != Mode::Free || output) Finish();
        return;
    }
    if (mode == Mode::Free) {
        if (Settled()) ReportFreeMove();
        return;
    }
    if (settleDelay > 0) {
        --settleDelay;
        return;
    }
    if (!Settled()) return;
    if (awaitingSettle) {
        // A lesson's press or tap counts no move; only a hint's swap can be refused.
        const bool refused = mode == Mode::Autoplay && !lessonMove && Gm()->Moves() == movesBefore;
        // A gesture can land while the board still takes in a continue's booster piece or a popup
        // lets go of the input: the move is asked again a little later, a few times.
        if (refused && ++refusals < kRefusalRetries) {
            awaitingSettle = false;
            settleDelay = 30;
            return;
        }
        awaitingSettle = false;
        Emit();
        if (refused) {
            // The same board would suggest the same move again, for ever.
            engine::Log::Error("Play: the suggested move was refused; autoplay stops");
            Finish();
            return;
        }
        refusals = 0;
    }
    PlayMove move;
    // An exhausted list or a stuck lesson ends the run. Autoplay that merely lacks a hint tries
    // again next frame.
    if (NextMove(move))
        Perform(move);
    else if (mode == Mode::Moves || lessonRepeats >= kLessonRepeats)
        Finish();
}

// Does nothing unless the setup is for the play page, so it can be called for each build of that
// scene. Only this path sets onPage and continues, and with them the popup handling in Update.
void PlayScene::AttachDriver() {
    Setup& setup = PendingSetup();
    if (!setup.onPage) return;
    auto driverObject = engine::GameObject::Create("PlayDriver");
    PlayDriver* driver = driverObject->AddComponent<PlayDriver>();
    driver->mode = setup.mode;
    driver->moves = setup.moves;
    driver->output = setup.output;
    driver->onPage = true;
    driver->continues = setup.continues;
    BuiltDriver() = engine::Ref<PlayDriver>(driver);
}

void PlayScene::Configure(Setup setup) {
    PendingSetup() = std::move(setup);
}

void PlayScene::Register() {
    engine::Engine::RegisterScene(kName, Build);
}

// The camera over the middle cell, the nine columns and a little margin across the screen.
void PlayScene::FrameBoard(engine::Camera& camera, const GameManager& gm) {
    // Whole-number halves pick the centre cell of an odd-sized board: 9 / 2 is 4, so cell 4,4.
    const Board* middle = gm.Item(GameManager::WIDTH / 2, GameManager::HEIGHT / 2);
    if (!middle) return;
    const engine::Vector3 centre = middle->Position();
    // In front of the board, so pointer rays reach the piece views before their floors.
    camera.transform().SetPosition({centre.x, centre.y, -10});
    // Guards the division below while the camera has no usable aspect yet.
    const float aspect = camera.aspect() > 0 ? camera.aspect() : 1.f;
    // Solves width = 2 * size * aspect for the size, with 0.6 of a cell as margin. For cells of
    // size 1 and an aspect of 0.6 that is 9.6 / 1.2 = 8.
    camera.orthographicSize = gm.Size() * (GameManager::WIDTH + 0.6f) / (2 * aspect);
}

void PlayScene::Build(engine::Scene&) {
    Setup& setup = PendingSetup();
    // The piece views take the pointer through the input system.
    engine::Engine::Get().System<engine::InputSystem>();
    auto cameraObject = engine::GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    Function::InitScale();
    BoardTemplates::RegisterAll();
    BoardScene& scene = Built();
    scene = BoardScene::Create();
    GameManager& gm = *scene.gm;
    gm.LoadTuning();
    FrameBoard(*camera, gm);
    // The play page's parts the level's end reaches: the clear banner and the clear character.
    ClearAnimationHandler::CreateParent();
    auto pageObject = engine::GameObject::Create("PlayScene");
    gm.playScenehandler = engine::Ref<PlaySceneHandler>(pageObject->AddComponent<PlaySceneHandler>());

    auto driverObject = engine::GameObject::Create("PlayDriver");
    PlayDriver* driver = driverObject->AddComponent<PlayDriver>();
    driver->mode = setup.mode;
    driver->moves = setup.moves;
    driver->output = setup.output;
    BuiltDriver() = engine::Ref<PlayDriver>(driver);
    // Without a level the scene stays a bare board with a driver: nothing is seeded, no HUD is
    // made and no game starts.
    if (!setup.level) return;

    if (setup.seed) {
        // Two generators feed a game, and both must be seeded before Reset fills the board, or the
        // same seed would not give the same play.
        LSCommon::LSTool::Seed(static_cast<int32_t>(*setup.seed));
        engine::UniformRandom::Seed(*setup.seed);
    }
    // The HUD over the board: level number, goals, moves, score and buttons.
    if (PlayOverlayHandler* hud = PlayOverlayView::Create(gm, scene.items)) {
        scene.overlay = hud;
        // From here the scene uses the HUD's booster handler in place of the one it was created
        // with.
        scene.items = hud->itemHandler.get_if();
    }
    // The board takes the level first, then the HUD shows its goals, and play starts last, when
    // both are ready.
    gm.Reset(setup.level);
    scene.overlay->UpdateMission(*setup.level);
    gm.StartGame();
}

BoardScene& PlayScene::Current() {
    return Built();
}

PlayDriver* PlayScene::Driver() {
    // Null once the driver's object is gone, so callers have to check it.
    return BuiltDriver().get_if();
}
