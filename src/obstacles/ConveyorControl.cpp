/*
 * Converts belt infos to and from text and answers where a belt cell's line comes from and leads
 * to. Nothing is kept here: each question reads the info from the cell's conveyor layer through
 * GetInfo. The previous and next cells and the in and out positions pass through Check first,
 * which reports a cell without a belt, and then fall back to no neighbour or the cell's own
 * position.
 */
#include "obstacles/ConveyorControl.h"

#include "board/Board.h"
#include "board/GameManager.h"
#include "engine/core/Json.h"
#include "obstacles/ConveyorLayer.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

// Writes the same short keys that ConvertToPanelInfo reads; a key changed in one must change in
// the other.
std::string ConveyorControl::Info::ToText() const {
    engine::json::Writer out;
    out.Field("t", type).Field("i", dirIn).Field("o", dirOut).Field("it", imagetype).Field("pi", portalIndex);
    return out.Text();
}

ConveyorControl::Info ConveyorControl::ConvertToPanelInfo(const std::string& text) {
    Debugger::Assert(!text.empty(), "");
    Info info;
    if (text.empty()) return info;
    auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        Debugger::Assert(false, "ConveyorControl.ConvertToPanelInfo : not a belt info - " + text);
        return info;
    }
    try {
        engine::json::Reader in(*parsed);
        in.Field("t", info.type)
            .Field("i", info.dirIn)
            .Field("o", info.dirOut)
            .Field("it", info.imagetype)
            .Field("pi", info.portalIndex);
    } catch (const engine::json::Error&) {
        Debugger::Assert(false, "ConveyorControl.ConvertToPanelInfo : not a belt info - " + text);
        // A fresh Info is returned because the fields read before the error may already hold
        // values, and a half-read belt would mix them with defaults.
        return Info();
    }
    return info;
}

const ConveyorControl::Info* ConveyorControl::GetInfo(const Board* bd) {
    // The cast also yields null when the slot holds some other kind of layer, which then counts as
    // no belt.
    auto* layer = bd ? dynamic_cast<ConveyorLayer*>(bd->GetLayer(Board::LAYER::CONVEYOR)) : nullptr;
    return layer ? layer->GetInfo() : nullptr;
}

bool ConveyorControl::Check(const Board* bd) {
    const bool ok = GetInfo(bd) != nullptr;
    if (!ok) {
        GameManager* gm = bd ? bd->GM() : nullptr;
        const int level = gm && gm->CurrentLevel ? gm->CurrentLevel->GlobalIndex() : 0;
        Debugger::Assert(false, "Conveyor error : " + std::to_string(level));
    }
    return ok;
}

// A cell without a belt reads as MIDDLE, so it isn't mistaken for the start or end of a line. Use
// GetInfo to tell it from a real middle cell.
ConveyorControl::TYPE ConveyorControl::GetType(const Board* bd) {
    const Info* info = GetInfo(bd);
    return info ? info->Type() : TYPE::MIDDLE;
}

Board* ConveyorControl::GetNeighbor(const Board* bd, DIRECTION side) {
    if (!bd) return nullptr;
    switch (side) {
        case DIRECTION::LEFT:
            return bd->Left();
        case DIRECTION::DOWN:
            return bd->Bottom();
        case DIRECTION::RIGHT:
            return bd->Right();
        case DIRECTION::UP:
            return bd->Top();
    }
    // Reached when the side, cast from a raw number in the level text, is none of the four.
    return nullptr;
}

Board* ConveyorControl::GetPrev(const Board* bd) {
    if (!Check(bd)) return nullptr;
    const Info* info = GetInfo(bd);
    // A BEGIN cell has no previous cell even when a board lies on its entry side.
    return info->Type() == TYPE::BEGIN ? nullptr : GetNeighbor(bd, info->In());
}

Board* ConveyorControl::GetNext(const Board* bd) {
    if (!Check(bd)) return nullptr;
    const Info* info = GetInfo(bd);
    return info->Type() == TYPE::END ? nullptr : GetNeighbor(bd, info->Out());
}

// Computed from the cell alone, so it also gives a point beyond the board's edge, where pieces
// enter and leave. With size 1, a cell at x 3 gives x 2 for LEFT. Without a manager the size
// counts as 1.
engine::Vector3 ConveyorControl::GetNeighborPosition(const Board* bd, DIRECTION side) {
    if (!bd) return {};
    engine::Vector3 p = bd->Position();
    const float size = bd->GM() ? bd->GM()->Size() : 1.f;
    switch (side) {
        case DIRECTION::LEFT:
            p.x -= size;
            break;
        case DIRECTION::DOWN:
            p.y -= size;
            break;
        case DIRECTION::RIGHT:
            p.x += size;
            break;
        case DIRECTION::UP:
            p.y += size;
            break;
    }
    return p;
}

engine::Vector3 ConveyorControl::GetInPosition(const Board* bd) {
    if (!Check(bd)) return bd ? bd->Position() : engine::Vector3{};
    return GetNeighborPosition(bd, GetInfo(bd)->In());
}

engine::Vector3 ConveyorControl::GetOutPosition(const Board* bd) {
    if (!Check(bd)) return bd ? bd->Position() : engine::Vector3{};
    return GetNeighborPosition(bd, GetInfo(bd)->Out());
}
