/*
 * Converts scroll records to and from JSON and finds neighbouring cells along a chain.
 * GetPrevPanel reads the direction stored in a cell's layer and passes its opposite to
 * GetNeighbor.
 */
#include "obstacles/MagicScrollPanel.h"

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

namespace {

// A member of 0..last as its enum; another value is reported and the field keeps its default.
template <typename E>
void ReadPart(const nlohmann::json& j, const char* name, int last, E& field) {
    // A missing member is accepted silently and keeps its default; only a present but unusable
    // value is reported.
    auto it = j.find(name);
    if (it == j.end()) return;
    const bool ok = it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= last;
    Debugger::Assert(
        ok, std::string("MagicScrollPanel.Info : \"") + name + "\" must be 0.." + std::to_string(last) + ".");
    if (ok) field = static_cast<E>(it->get<int>());
}

}  // namespace

MagicScrollPanel::Info MagicScrollPanel::Info::Parse(const std::string& text) {
    Info info;
    // With exceptions turned off, malformed text yields a discarded value, which fails the object
    // test below and returns the defaults.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Debugger::Assert(false, "MagicScrollPanel.Info : \"" + text + "\" is not a scroll record.");
        return info;
    }
    ReadPart(j, "type", 2, info.type);
    ReadPart(j, "Dir", 3, info.Dir);
    return info;
}

std::string MagicScrollPanel::Info::ToText() const {
    engine::json::Writer out;
    out.Field("type", static_cast<int>(type)).Field("Dir", static_cast<int>(Dir));
    return out.Text();
}

Board* MagicScrollPanel::GetNeighbor(Board* bd, int dir) {
    if (!bd) return nullptr;
    switch (static_cast<DIRECTION>(dir)) {
        case DIRECTION::LEFT:
            return bd->Left();
        case DIRECTION::DOWN:
            return bd->Bottom();
        case DIRECTION::RIGHT:
            return bd->Right();
        case DIRECTION::UP:
            return bd->Top();
    }
    return nullptr;
}

Board* MagicScrollPanel::GetPrevPanel(Board* bd) {
    BoardPanel* panel = bd ? bd->Panel() : nullptr;
    if (!panel || !dynamic_cast<MagicScrollPanel*>(panel->PND())) return nullptr;
    // The pointer form of any_cast gives null when the layer holds no Info, instead of throwing.
    const auto* info = std::any_cast<Info>(&panel->Info());
    if (!info) return nullptr;
    // The chain runs from its begin part along Dir, so the cell before lies the other way.
    return GetNeighbor(bd, (static_cast<int>(info->Dir) + 2) % 4);
}
