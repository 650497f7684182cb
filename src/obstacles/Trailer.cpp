/*
 * Builds and consumes the road a trailer follows. UpdatePiece turns the entry's cell indices into
 * a queue of boards and a matching queue of pooled tiles, plus a pointer tile on the cart. As the
 * cart advances, GetNextBoard takes a cell, RemoveRoad gives back a tile and UpdateBowlTrail turns
 * the pointer, and the road is over when both queues are empty. ClearRoad returns what is left to
 * the pool, both before a new road is laid and on release.
 */
#include "obstacles/Trailer.h"

#include <utility>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/SLFUtils.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "modules/pool/LSPool.h"
#include "modules/utility/SpriteCacheManager.h"
#include "obstacles/TrailerPiece.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

namespace {

engine::SpritePtr CachedSprite(const std::string& name) {
    auto* cache = OrvModule::Utility::SpriteCacheManager::Instance();
    return cache ? cache->GetSprite(name) : nullptr;
}

void ShowImage(engine::SpriteRenderer* sr, const std::string& name, bool mirrorX, bool mirrorY) {
    if (!sr) return;
    // Tiles are reused, so mirroring from an earlier image is cleared before anything else, even
    // when no image follows.
    sr->flipX = false;
    sr->flipY = false;
    if (name.empty()) {
        sr->SetSprite(nullptr);
        return;
    }
    sr->SetSprite(CachedSprite(name));
    sr->flipX = mirrorX;
    sr->flipY = mirrorY;
}

Trail* TakeTile(engine::Transform* parent) {
    engine::GameObject* go = LSPool::GetItem(Trail::kTemplate, parent);
    if (!go) return nullptr;
    Trail* tile = go->GetComponent<Trail>();
    // An object without the Trail component goes straight back, as the caller would have no handle
    // to return it by.
    if (!tile) LSPool::Abandon(go);
    return tile;
}

}  // namespace

void Trail::Awake() {
    engine::Transform* first = transform().GetChild(0);
    sprite = first ? first->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    // Falls back to the object's own renderer when the first child is absent or has none.
    if (!sprite) sprite = gameObject().GetComponent<engine::SpriteRenderer>();
}

void Trail::SetBowlTrail(int code) {
    switch (code) {
        case 0:
            return ShowImage(sprite, "fish_line_5", true, false);
        case 1:
            return ShowImage(sprite, "fish_line_5", false, false);
        case 2:
            return ShowImage(sprite, "fish_line_6", false, false);
        case 3:
            return ShowImage(sprite, "fish_line_6", false, true);
        default:
            // Code -1, the cart standing on the target cell, leaves the present image alone.
            return;
    }
}

std::pair<std::string, bool> Trail::GetSprite(int from, int to) {
    struct Bend {
        int from, to;
        const char* name;
        bool mirror;
    };
    // Pairs are incoming and outgoing GetDir codes. Right then up (0, 2) is "fish_line_4" plain,
    // and left then up (1, 2) is the same image mirrored. Reversals such as (0, 1) are not listed
    // and give no image.
    static constexpr Bend kBends[] = {
        {0, 0, "fish_line_1", false}, {1, 1, "fish_line_1", false}, {2, 2, "fish_line_2", false},
        {3, 3, "fish_line_2", false}, {0, 3, "fish_line_3", false}, {2, 1, "fish_line_3", false},
        {1, 3, "fish_line_3", true},  {2, 0, "fish_line_3", true},  {0, 2, "fish_line_4", false},
        {3, 1, "fish_line_4", false}, {1, 2, "fish_line_4", true},  {3, 0, "fish_line_4", true},
    };
    for (const Bend& b : kBends)
        if (b.from == from && b.to == to) return {b.name, b.mirror};
    return {std::string(), false};
}

void Trail::SetTrail(int from, int to) {
    auto [name, mirror] = GetSprite(from, to);
    ShowImage(sprite, name, mirror, false);
}

void Trailer::Awake() {
    Block::Awake();
    animator = gameObject().GetComponent<engine::Animator>();
}

// x is compared before y, so a diagonal step counts as horizontal: from (0, 0) to (1, 1) gives 0.
int Trailer::GetDir(engine::Vector3 from, engine::Vector3 to) {
    if (to.x > from.x) return 0;
    if (to.x < from.x) return 1;
    if (to.y > from.y) return 2;
    if (to.y < from.y) return 3;
    return -1;
}

void Trailer::SetAnimation(const char* name) {
    if (animator) animator->Play(name);
}

void Trailer::SetColor(int colorIndex) {
    Block::SetColor(colorIndex);
    SetAnimation("off");
}

void Trailer::UpdatePiece(const std::string& json) {
    // An earlier road goes first, or its tiles would stay on the board and its cells would precede
    // the new ones.
    ClearRoad();
    GameManager* gm = SLFUtils::GM();
    if (!gm) return;
    const std::vector<int> road = TrailerPiece::Info::Parse(json).roadIndexs;
    for (int index : road) {
        Board* bd = gm->Item(index);
        Debugger::Assert(bd != nullptr, "Trailer.UpdatePiece : road cell " + std::to_string(index) +
                                            " is off the board; the road ends before it.");
        // The cells read before the missing one are kept, so the road is shortened rather than
        // dropped.
        if (!bd) break;
        roadBoardQueue.push_back(bd);
    }
    if (roadBoardQueue.empty()) return;
    // The pointer hangs on the cart and travels with it; the road tiles below hang on the game
    // manager and stay in place.
    bowlTrail = TakeTile(&transform());
    if (bowlTrail) {
        engine::Transform& t = bowlTrail->transform();
        t.SetLocalScale({1, 1, 1});
        t.SetLocalPosition({0, 0, 0});
        bowlTrail->SetBowlTrail(GetDir(transform().position(), roadBoardQueue.front()->Position()));
    }
    const size_t last = roadBoardQueue.size() - 1;
    for (size_t i = 0; i < roadBoardQueue.size(); ++i) {
        Trail* tile = TakeTile(&gm->transform());
        if (!tile) continue;
        const engine::Vector3 at = roadBoardQueue[i]->Position();
        tile->transform().SetPosition(at);
        if (i == last) {
            // The pair (-1, -1) gives a blank image, yet the tile is still queued so that tiles
            // and cells run out together.
            tile->SetTrail(-1, -1);
        } else {
            const engine::Vector3 before =
                i == 0 ? transform().position() : roadBoardQueue[i - 1]->Position();
            // With the cart at (0, 0) and cells at (1, 0) and (1, 1), the first tile gets codes 0
            // and 2, a bend, and the second is the blank end.
            tile->SetTrail(GetDir(before, at), GetDir(at, roadBoardQueue[i + 1]->Position()));
        }
        SLFUtils::autoScale(&tile->gameObject(), 1);
        trailQueue.push_back(&tile->gameObject());
    }
    SetAnimation("off");
}

// Takes the cell only; its tile stays until RemoveRoad, so IsEnd needs both calls for the last
// step.
Board* Trailer::GetNextBoard() {
    if (roadBoardQueue.empty()) return nullptr;
    Board* next = roadBoardQueue.front();
    roadBoardQueue.pop_front();
    return next;
}

void Trailer::RemoveRoad() {
    if (trailQueue.empty()) return;
    LSPool::Abandon(trailQueue.front());
    trailQueue.pop_front();
}

void Trailer::UpdateBowlTrail(bool isOn) {
    if (!bowlTrail) return;
    bowlTrail->gameObject().SetActive(isOn);
    // The direction is read from the cart's present position, so call this once the cart stands on
    // its new cell and that cell is off the queue.
    if (isOn && !roadBoardQueue.empty())
        bowlTrail->SetBowlTrail(GetDir(transform().position(), roadBoardQueue.front()->Position()));
}

void Trailer::ClearRoad() {
    for (engine::GameObject* tile : trailQueue) LSPool::Abandon(tile);
    trailQueue.clear();
    roadBoardQueue.clear();
    if (bowlTrail) LSPool::Abandon(&bowlTrail->gameObject());
    // Cleared so that a second ClearRoad cannot return the same tile twice.
    bowlTrail = nullptr;
}

void Trailer::Release() {
    SetAnimation("off");
    ClearRoad();
    transform().SetLocalScale({1, 1, 1});
    Block::Release();
}

void TrailerGoal::SetColor(int) {
    Block::SetColor(0);
}
