// The cell's record state and the level's board entries, both ways. Every parameter and info
// text goes through the one codec of its record (src/leveldata/ExtraData, src/obstacles), so the
// editor writes exactly what the board reads.
#include <algorithm>

#include "editor/LECell.h"
#include "engine/core/Json.h"

namespace {

// These numbers are stored in each entry's layer field: ToEntries writes them and FromEntries
// switches on them. Changing one would make levels saved earlier read into the wrong layer or be
// refused.
constexpr int kLayerPanel = 0, kLayerConveyor = 1, kLayerShade = 2, kLayerPortal = 3, kLayerPiece = 4,
              kLayerCage = 5;
constexpr int kTimeBomb = 14, kMagicScroll = 65;

// An empty text becomes an absent one, so the record holds no info rather than an empty string.
std::optional<std::string> NoneIfEmpty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// An info text must be a JSON object; the cells draw from it later.
bool InfoReadable(const std::optional<std::string>& info, std::string& error) {
    // A missing or empty info is accepted without parsing, because plain panels and pieces have
    // none.
    if (!info || info->empty()) return true;
    auto parsed = engine::json::Parse(*info);
    // Valid JSON of another kind, such as an array or a bare number, is refused too.
    if (parsed && parsed->is_object()) return true;
    error = "info " + *info + " is not a JSON object";
    return false;
}

// The common first half of every Set...Data method: the record's own TryParse reads the text, then
// its info is checked. On failure it fills error and returns nothing, and the callers leave before
// they assign a field, so a bad text never leaves a layer half read.
template <class Record>
std::optional<Record> ReadParam(const std::string& json, std::string& error) {
    auto data = Record::TryParse(json);
    if (!data) {
        error = "parameter " + json + " cannot be read";
        return std::nullopt;
    }
    if (!InfoReadable(data->info, error)) return std::nullopt;
    return data;
}

Data::EntityData Entry(int layer, int index, bool startPiece, std::string param) {
    return Data::EntityData{layer, index, startPiece, std::move(param)};
}

}  // namespace

// ToEntries asks this before it writes a piece entry, and FromEntries asks it to tell what a
// missing piece entry means. Adding or removing a type here therefore changes both saving and
// loading.
bool LECellState::PanelHoldsPiece(int panel) {
    switch (panel) {
        case 0:
        case 5:
        case 8:
        case 9:
        case 27:
        case 31:
        case 32:
        case 34:
        case 38:
        case 62:
            return true;
        default:
            return false;
    }
}

ExtraData LECellState::GetExtraPanelData(const Data::Level&) const {
    ExtraData data;
    data.strength = pStrength;
    data.color = colorIndex;
    // The board reads a scroll's part and direction from its panel entry.
    data.info = panelIndex == kMagicScroll && !magicScrollInfo.empty() ? magicScrollInfo : NoneIfEmpty(panelInfo);
    return data;
}

// Only the info matters for a belt or plate. Strength and colour are written as -1, and
// SetConveyorData ignores them when reading.
ExtraData LECellState::GetExtraConveyorData(const Data::Level&) const {
    ExtraData data;
    data.strength = -1;
    data.color = -1;
    data.info = NoneIfEmpty(conveyorInfo);
    return data;
}

// The shade travels in the strength field: 0 for one layer, 1 for two. SetShadeData takes it back
// from there.
ExtraData LECellState::GetExtraShadeData(const Data::Level&) const {
    ExtraData data;
    data.strength = backlayers;
    data.color = -1;
    return data;
}

ExtraDataWithPortal LECellState::GetExtraPortalData(const Data::Level&) const {
    ExtraDataWithPortal data;
    data.strength = -1;
    data.color = -1;
    data.portalType = portalType;
    data.portalIndex = portalIndex;
    return data;
}

ExtraDataWithFallbackTime LECellState::GetExtraPieceData(const Data::Level& level) const {
    ExtraDataWithFallbackTime data;
    data.strength = pieceStrength;
    data.color = pieceColor;
    data.info = pieceInfo && !pieceInfo->empty() ? pieceInfo : std::nullopt;
    // A counter of 0 or less means the cell has none of its own. With a counter of 0 and a level
    // default of 15, the record gets 15, and loading that record puts 15 into the cell itself.
    data.fallbackTime = fallbackTime > 0 ? fallbackTime : level.defaultFallBackTime;
    return data;
}

ExtraData LECellState::GetExtraCageData(const Data::Level&) const {
    ExtraData data;
    data.strength = cageStrength;
    data.color = -1;
    return data;
}

// Each optional layer is tested against the value it has in the initial state, so an untouched
// layer adds no entry and reads back as its initial value.
std::vector<Data::EntityData> LECellState::ToEntries(const Data::Level& level) const {
    std::vector<Data::EntityData> entries;
    // The panel entry is written without a condition, even for panel 0, so a saved cell has at
    // least one entry.
    entries.push_back(Entry(kLayerPanel, panelIndex, false, GetExtraPanelData(level).ToText()));
    if (!conveyorInfo.empty())
        entries.push_back(Entry(kLayerConveyor, 0, false, GetExtraConveyorData(level).ToText()));
    if (backlayers != -1) entries.push_back(Entry(kLayerShade, 0, false, GetExtraShadeData(level).ToText()));
    if (portalType >= 1) entries.push_back(Entry(kLayerPortal, 0, false, GetExtraPortalData(level).ToText()));
    if (CanPlacePiece()) {
        // The cast to ExtraData below makes the base record's ToText write the text, which leaves
        // the counter out as long as ToText is not virtual.
        const auto piece = GetExtraPieceData(level);
        // Only a time bomb's record carries the counter.
        const std::string param =
            pieceIndex == kTimeBomb ? piece.ToText() : static_cast<const ExtraData&>(piece).ToText();
        entries.push_back(Entry(kLayerPiece, pieceIndex, startPiece, param));
    }
    if (cageIndex >= 1) entries.push_back(Entry(kLayerCage, cageIndex, false, GetExtraCageData(level).ToText()));
    return entries;
}

// panelIndex must be set before this call, since it decides which field receives the info.
bool LECellState::SetPanelData(const std::string& json, std::string& error) {
    auto data = ReadParam<ExtraData>(json, error);
    if (!data) return false;
    colorIndex = data->color;
    pStrength = data->strength;
    // Mirrors GetExtraPanelData: a scroll's info goes to magicScrollInfo, and panelInfo is emptied
    // so the same text is not held twice.
    if (panelIndex == kMagicScroll) {
        magicScrollInfo = data->info.value_or("");
        panelInfo.clear();
    } else {
        panelInfo = data->info.value_or("");
    }
    return true;
}

bool LECellState::SetConveyorData(const std::string& json, std::string& error) {
    auto data = ReadParam<ExtraData>(json, error);
    if (!data) return false;
    conveyorInfo = data->info.value_or("");
    return true;
}

bool LECellState::SetShadeData(const std::string& json, std::string& error) {
    auto data = ReadParam<ExtraData>(json, error);
    if (!data) return false;
    backlayers = data->strength;
    return true;
}

bool LECellState::SetPortalData(const std::string& json, std::string& error) {
    auto data = ReadParam<ExtraDataWithPortal>(json, error);
    if (!data) return false;
    portalType = data->portalType;
    portalIndex = data->portalIndex;
    return true;
}

// pieceIndex must be set before this call, since only a time bomb takes the counter from the
// record. For another piece fallbackTime keeps its value.
bool LECellState::SetPieceData(const std::string& json, std::string& error) {
    auto data = ReadParam<ExtraDataWithFallbackTime>(json, error);
    if (!data) return false;
    pieceColor = data->color;
    pieceStrength = data->strength;
    pieceInfo = data->info;
    if (pieceIndex == kTimeBomb) fallbackTime = data->fallbackTime;
    return true;
}

bool LECellState::SetCageData(const std::string& json, std::string& error) {
    auto data = ReadParam<ExtraData>(json, error);
    if (!data) return false;
    cageStrength = data->strength;
    return true;
}

// Works on a local state and returns it only when every entry was read, so the caller never sees a
// partly filled cell. The order of the entries does not matter, because the check that needs both
// panel and piece comes after the loop.
std::optional<LECellState> LECellState::FromEntries(const Data::BoardData& cell, std::string& error) {
    LECellState state;
    bool hadPiece = false;
    // An absent list returns here with startPiece still true. An empty list goes on to the last
    // check, where panel 0 holds a piece but none was listed, so startPiece becomes false.
    if (!cell.entityDatas) return state;
    for (size_t i = 0; i < cell.entityDatas->size(); ++i) {
        const Data::EntityData& e = (*cell.entityDatas)[i];
        // An entry without a parameter reads as the record's defaults.
        const std::string param = e.param.value_or("{}");
        std::string why;
        bool ok = true;
        switch (e.layer) {
            case kLayerPanel:
                // The index goes in first because SetPanelData looks at it.
                state.panelIndex = e.index;
                ok = state.SetPanelData(param, why);
                break;
            case kLayerConveyor:
                ok = state.SetConveyorData(param, why);
                break;
            case kLayerShade:
                ok = state.SetShadeData(param, why);
                break;
            case kLayerPortal:
                ok = state.SetPortalData(param, why);
                break;
            case kLayerPiece:
                // As with the panel, the index has to precede SetPieceData, which compares it with
                // the time bomb's number.
                state.pieceIndex = e.index;
                state.startPiece = e.startPiece;
                hadPiece = true;
                ok = state.SetPieceData(param, why);
                break;
            case kLayerCage:
                state.cageIndex = e.index;
                ok = state.SetCageData(param, why);
                break;
            default:
                ok = false;
                why = "unknown layer " + std::to_string(e.layer);
        }
        if (!ok) {
            // The number is the entry's position in this cell's list, giving for example "entry 2:
            // unknown layer 7". ReadBoard puts the cell in front of it.
            error = "entry " + std::to_string(i) + ": " + why;
            return std::nullopt;
        }
    }
    // A cell that holds a piece but has no piece entry starts empty, as the board would have it.
    if (!hadPiece && state.CanPlacePiece()) state.startPiece = false;
    return state;
}
