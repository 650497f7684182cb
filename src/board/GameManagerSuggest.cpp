// The hints of an idle board: the search for the move to show, its looping tween on the pieces,
// and the marks on two neighbouring special pieces.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/PieceDefinition.h"
#include "board/SLFUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "modules/pool/LSPool.h"

namespace {

constexpr const char* kNoticeEffect = "SpecialMatchNoticeEffect";
constexpr int kCells = GameManager::WIDTH * GameManager::HEIGHT;
// A walk never passes more than the other eight cells of a row or column.
constexpr int kMaxWalk = GameManager::WIDTH - 1;

bool AreNeighbours(const Board* a, const Board* b) {
    const int dx = a->X() - b->X(), dy = a->Y() - b->Y();
    return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
}

}  // namespace

// What the search asks of every cell, read once a search: the walks then look at plain arrays
// instead of asking each cell's panel and piece again for every neighbour of every cell.
struct GameManager::HintCells {
    std::array<int, kCells> color{};       // the colour of a matchable cell, -1 otherwise
    std::array<bool, kCells> swappable{};  // filled and switchable: a swap partner
    std::array<bool, kCells> settled{};    // swappable and stable: may combine
    const std::vector<Board*>* cells = nullptr;

    explicit HintCells(const std::vector<Board*>& boardList) : cells(&boardList) {
        for (const Board* bd : boardList) {
            const size_t i = Index(bd->X(), bd->Y());
            color[i] = bd->IsMatchable() ? bd->ColorIndex() : -1;
            swappable[i] = bd->IsSwitchable();  // only a filled cell is
            settled[i] = swappable[i] && bd->IsStable();
        }
    }
    static size_t Index(int x, int y) { return static_cast<size_t>(x + GameManager::WIDTH * y); }
    static bool Inside(int x, int y) {
        return x >= 0 && x < GameManager::WIDTH && y >= 0 && y < GameManager::HEIGHT;
    }
    Board* At(size_t i) const { return (*cells)[i]; }
};

namespace {

// The cells of one colour from (x, y) outward, as GetSameColorBoards walks them: counted, and
// listed only when `out` is given (the search lists the runs of the best partner alone).
template <typename Grid>
int Walk(const Grid& s, int x, int y, int dx, int dy, int colorIndex, std::vector<Board*>* out = nullptr) {
    int count = 0;
    for (x += dx, y += dy; count < kMaxWalk && Grid::Inside(x, y) && s.color[Grid::Index(x, y)] == colorIndex;
         x += dx, y += dy) {
        ++count;
        if (out) out->push_back(s.At(Grid::Index(x, y)));
    }
    return count;
}

struct Side {
    int dx, dy;
    SLF_DIRECTION back;  // from the partner back to bd: that walk would meet bd's own cell
};
// Bottom, top, right, left: on a tie the earlier side keeps the partner.
constexpr std::array<Side, 4> kSides{{{0, -1, SLF_DIRECTION::UP},
                                      {0, 1, SLF_DIRECTION::DOWN},
                                      {1, 0, SLF_DIRECTION::LEFT},
                                      {-1, 0, SLF_DIRECTION::RIGHT}}};
// The row walks (left, right) and the column walks (up, down) of a partner.
struct Leg {
    int dx, dy;
    SLF_DIRECTION direction;
};
constexpr std::array<Leg, 2> kRow{{{-1, 0, SLF_DIRECTION::LEFT}, {1, 0, SLF_DIRECTION::RIGHT}}};
constexpr std::array<Leg, 2> kCol{{{0, 1, SLF_DIRECTION::UP}, {0, -1, SLF_DIRECTION::DOWN}}};

// A row or column beside the partner: a single like cell is no run.
template <typename Grid>
int LineSize(const Grid& s, int x, int y, const std::array<Leg, 2>& legs, SLF_DIRECTION back,
             int colorIndex) {
    int n = 0;
    for (const Leg& leg : legs)
        if (leg.direction != back) n += Walk(s, x, y, leg.dx, leg.dy, colorIndex);
    return n > 1 ? n : 0;
}

template <typename Grid>
std::vector<Board*> LineCells(const Grid& s, int x, int y, const std::array<Leg, 2>& legs, SLF_DIRECTION back,
                              int colorIndex) {
    std::vector<Board*> out;
    if (LineSize(s, x, y, legs, back, colorIndex) == 0) return out;
    for (const Leg& leg : legs)
        if (leg.direction != back) Walk(s, x, y, leg.dx, leg.dy, colorIndex, &out);
    return out;
}

}  // namespace

struct GameManager::SwapRuns {
    std::vector<Board*> row, col;
    Board* target = nullptr;  // none when no swap makes a run
};

GameManager::SwapRuns GameManager::FindSwapRuns(const HintCells& s, Board* bd) const {
    SwapRuns out;
    if (!bd || boardList.size() != static_cast<size_t>(kCells)) return out;
    const int x = bd->X(), y = bd->Y();
    if (!s.swappable[HintCells::Index(x, y)]) return out;
    const int color = bd->ColorIndex();
    if (color < 0) return out;
    int best = 0;
    const Side* bestSide = nullptr;
    for (const Side& side : kSides) {
        const int nx = x + side.dx, ny = y + side.dy;
        if (!HintCells::Inside(nx, ny) || !s.swappable[HintCells::Index(nx, ny)]) continue;
        const int total =
            LineSize(s, nx, ny, kRow, side.back, color) + LineSize(s, nx, ny, kCol, side.back, color);
        if (total <= best) continue;
        best = total;
        bestSide = &side;
    }
    if (bestSide) {
        const int nx = x + bestSide->dx, ny = y + bestSide->dy;
        out.row = LineCells(s, nx, ny, kRow, bestSide->back, color);
        out.col = LineCells(s, nx, ny, kCol, bestSide->back, color);
        out.target = s.At(HintCells::Index(nx, ny));
    }
    return out;
}

std::map<std::string, std::vector<Board*>> GameManager::GetCandidatesOfMatch2(Board* bd) const {
    SwapRuns runs = FindSwapRuns(HintCells(boardList), bd);
    std::map<std::string, std::vector<Board*>> out{{"row", std::move(runs.row)},
                                                   {"col", std::move(runs.col)}};
    if (runs.target) out.emplace("target", std::vector<Board*>{runs.target});
    return out;
}

std::vector<Board*> GameManager::GetBigSuggestablePieces() {
    std::vector<Board*> result;
    // The runs of each cell do not depend on the piece type asked, so they are found once. A cell
    // whose swaps make no run has two empty lists, from which no rule names a cell.
    struct Found {
        Board* bd;
        std::shared_ptr<std::vector<Board*>> row, col;
        Board* target;
    };
    std::vector<Found> found;
    const HintCells cells(boardList);
    for (Board* bd : boardList) {
        if (cells.color[HintCells::Index(bd->X(), bd->Y())] < 0) continue;  // not matchable
        SwapRuns runs = FindSwapRuns(cells, bd);
        if (!runs.target) continue;
        found.push_back({bd, std::make_shared<std::vector<Board*>>(std::move(runs.row)),
                         std::make_shared<std::vector<Board*>>(std::move(runs.col)), runs.target});
    }
    for (int type : suggestablePieceTypes) {
        // A kind not registered on this scene cannot be made.
        PieceDefinition* pd = GetPieceDefinition(type);
        if (!pd) continue;
        for (const Found& f : found) {
            const std::shared_ptr<std::vector<Board*>> matched = pd->GetMatchedBoards(f.row, f.col);
            if (!matched || matched->empty()) continue;
            result.assign(matched->begin(), matched->end());
            result.push_back(f.bd);
            suggestDirection = f.bd->GetNeighborDirection(f.target);
            return result;
        }
    }
    // No run: the first combination (IsCombinable), the partner last, nudging back toward the
    // first cell.
    struct Around {
        int dx, dy;
        SLF_DIRECTION towardA;
    };
    static constexpr std::array<Around, 4> kAround{{{0, 1, SLF_DIRECTION::DOWN},
                                                    {0, -1, SLF_DIRECTION::UP},
                                                    {-1, 0, SLF_DIRECTION::RIGHT},
                                                    {1, 0, SLF_DIRECTION::LEFT}}};
    if (boardList.size() != static_cast<size_t>(kCells)) return result;
    for (Board* bdA : boardList) {
        const int x = bdA->X(), y = bdA->Y();
        if (!cells.settled[HintCells::Index(x, y)]) continue;
        for (const Around& a : kAround) {
            const int nx = x + a.dx, ny = y + a.dy;
            if (!HintCells::Inside(nx, ny) || !cells.settled[HintCells::Index(nx, ny)]) continue;
            Board* n = cells.At(HintCells::Index(nx, ny));
            if (!PiecesCombine(bdA, n)) continue;
            result = {bdA, n};
            suggestDirection = a.towardA;
            return result;
        }
    }
    return result;
}

bool GameManager::SuggestPiece() {
    const std::vector<Board*> cells = GetBigSuggestablePieces();
    if (cells.empty()) return false;
    std::vector<std::shared_ptr<GamePiece>> pieces;
    pieces.reserve(cells.size());
    for (Board* bd : cells) pieces.push_back(bd->PieceShared());

    if (suggestedPieces && suggestedPieces->size() == pieces.size()) {
        // The same pieces, each still on the view its tween runs on: leave the hint running.
        bool same = true;
        for (const auto& gp : pieces) {
            bool shown = false;
            for (const HintedPiece& h : *suggestedPieces)
                if (h.piece.lock() == gp && gp && h.view.get_if() == gp->GO()) shown = true;
            same = same && shown;
        }
        if (same) return true;
    }

    StopSuggestPiece();
    std::vector<HintedPiece> hinted;
    hinted.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::shared_ptr<GamePiece>& gp = pieces[i];
        if (!gp) continue;
        if (::Block* view = gp->Block())
            view->SuggestTween(gp->Scale(), i + 1 == pieces.size() ? suggestDirection : SLF_DIRECTION::NONE);
        hinted.push_back({gp, engine::Ref<engine::GameObject>(gp->GO())});
    }
    suggestedPieces = std::move(hinted);
    return true;
}

void GameManager::StopSuggestPiece() {
    if (!suggestedPieces) return;
    const std::vector<HintedPiece> hinted = std::move(*suggestedPieces);
    suggestedPieces.reset();
    const engine::TweenId suggestId(Block::kSuggestId);
    for (const HintedPiece& h : hinted) {
        // A destroyed piece's view went back to the pool, which ended its tweens; a layer that got
        // a new view since has no hint on it.
        const std::shared_ptr<GamePiece> gp = h.piece.lock();
        engine::GameObject* go = gp ? gp->GO() : nullptr;
        if (!go || go != h.view.get_if()) continue;
        for (const engine::TweenPtr& tween : engine::TweenManager::Find(engine::TweenId(&go->transform())))
            if (tween->Id() == suggestId) tween->Kill(true);
        if (go->activeSelf()) SLFUtils::autoScalePadded(go);
    }
}

std::vector<Board*> GameManager::GetSpecialPieces() const {
    std::vector<Board*> out;
    for (Board* bd : boardList)
        if (bd->IsSwitchable() && bd->PD()->IsSpecial()) out.push_back(bd);
    return out;
}

bool GameManager::FindSpecialPair(Board*& first, Board*& second) const {
    const std::vector<Board*> specials = GetSpecialPieces();
    for (size_t i = 0; i < specials.size(); ++i)
        for (size_t j = i + 1; j < specials.size(); ++j)
            if (AreNeighbours(specials[i], specials[j])) {
                first = specials[i];
                second = specials[j];
                return true;
            }
    return false;
}

bool GameManager::SuggestSpecialToSpecialPiece() {
    Board* first = nullptr;
    Board* second = nullptr;
    if (!FindSpecialPair(first, second)) return false;
    const engine::Vector3 at[2] = {first->Piece()->LocalPosition(), second->Piece()->LocalPosition()};
    if (suggestedSpecialPieceEffects) {
        engine::GameObject* a = (*suggestedSpecialPieceEffects)[0].get_if();
        engine::GameObject* b = (*suggestedSpecialPieceEffects)[1].get_if();
        if (a && b && a->transform().localPosition() == at[0] && b->transform().localPosition() == at[1])
            return true;
    }
    StopSuggestSpecialToSpecialPiece();
    engine::GameObject* marks[2] = {LSPool::GetItem(kNoticeEffect, &transform()),
                                    LSPool::GetItem(kNoticeEffect, &transform())};
    if (!marks[0] || !marks[1]) {
        // The pool has reported the missing template; the pair is still the hint.
        for (engine::GameObject* mark : marks)
            if (mark) LSPool::Abandon(mark);
        return true;
    }
    for (int i = 0; i < 2; ++i) marks[i]->transform().SetLocalPosition(at[i]);
    suggestedSpecialPieceEffects.emplace(
        std::array<engine::Ref<engine::GameObject>, 2>{engine::Ref(marks[0]), engine::Ref(marks[1])});
    return true;
}

void GameManager::StopSuggestSpecialToSpecialPiece() {
    if (!suggestedSpecialPieceEffects) return;
    for (const auto& mark : *suggestedSpecialPieceEffects)
        if (engine::GameObject* go = mark.get_if()) LSPool::Abandon(go);
    suggestedSpecialPieceEffects.reset();
}

std::map<Board*, std::vector<Board*>> GameManager::GetSuggestablePieces() const {
    std::map<Board*, std::vector<Board*>> out;
    for (Board* bd : boardList) out.emplace(bd, GetCandidatesOfMatch(bd));
    return out;
}

bool GameManager::GetSuggestedMove(Board*& from, Board*& to) {
    Board* first = nullptr;
    Board* second = nullptr;
    if (FindSpecialPair(first, second) && IsCombinable(first, second)) {
        from = first;
        to = second;
        return true;
    }
    const SLF_DIRECTION shown = suggestDirection;
    const std::vector<Board*> cells = GetBigSuggestablePieces();
    const SLF_DIRECTION direction = suggestDirection;
    suggestDirection = shown;
    if (cells.empty()) return false;
    Board* partner = cells.back()->Item(direction);
    if (!partner) return false;
    from = cells.back();
    to = partner;
    return true;
}

std::vector<GamePiece*> GameManager::SuggestedPieces() const {
    std::vector<GamePiece*> out;
    if (suggestedPieces)
        for (const HintedPiece& h : *suggestedPieces)
            if (std::shared_ptr<GamePiece> gp = h.piece.lock()) out.push_back(gp.get());
    return out;
}

std::vector<engine::GameObject*> GameManager::SuggestedSpecialPieceEffects() const {
    std::vector<engine::GameObject*> out;
    if (suggestedSpecialPieceEffects)
        for (const auto& mark : *suggestedSpecialPieceEffects)
            if (engine::GameObject* go = mark.get_if()) out.push_back(go);
    return out;
}
