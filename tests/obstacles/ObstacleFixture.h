/*
 * Turns a text picture of the board into level data and reads cells of a live board back in the
 * same notation, so a test can compare the two as strings. ObstacleLevel swaps each obstacle mark
 * for a plain one, lets LayeredLevel build the level from that, then writes the obstacle entries
 * over the result. ObstacleTest either only sets such a level up or resets and plays it until
 * idle. Its reading helpers look at the game manager's current board, so a level has to be loaded
 * first.
 */
#pragma once
// Board pictures with mystery pieces, time bombs, caramels, snowmen and snow, over the layer
// pictures of LayerFixture.h (tests/fixtures/README.md): "M:r" a red mystery piece, "T:r" a red
// time bomb of nine moves, "C" a chocolate caramel, "J" a jollyfish, "S2" a snowman of strength 2,
// "F3" snow of strength 3; cage and glass prefixes go before them ("W1S1" a caged snowman).
// ObstacleMark reads a cell back the same way, showing panels by durability + 1.
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/BoardPanel.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "obstacles/LayerFixture.h"

namespace support {

inline std::shared_ptr<Data::Level> ObstacleLevel(std::string_view picture) {
    using PT = PieceDefinition::PieceType;
    using PN = PanelDefinition::PanelType;
    std::vector<std::string> marks;
    std::istringstream in{std::string(picture)};
    for (std::string mark; in >> mark;) marks.push_back(mark);
    // A picture with fewer than 81 marks fills the end of the board data, which is the bottom of
    // the board: nine marks give 81 - 9 = 72, the start of the lowest row.
    const size_t first = marks.size() < 81 ? 81 - marks.size() : 0;
    std::vector<std::pair<size_t, Data::EntityData>> overrides;
    std::string plain;
    for (size_t k = 0; k < marks.size(); ++k) {
        std::string mark = marks[k];
        // Prefixes are two characters each and may stack. The size check leaves at least one
        // character for the cell: "W1S1" gives prefix 2 and cell "S1".
        size_t prefix = 0;
        while (mark.size() > prefix + 2 &&
               (mark[prefix] == 'G' || mark[prefix] == 'W' || mark[prefix] == 'I') &&
               mark[prefix + 1] >= '0' && mark[prefix + 1] <= '9')
            prefix += 2;
        std::string cell = mark.substr(prefix);
        auto piece = [&](PT type, int color, const char* extra) {
            std::string param = Param(1, color);
            // The extra field goes in front of the closing brace, so the parameter string has to
            // end in "}".
            if (extra) param = param.substr(0, param.size() - 1) + extra + "}";
            overrides.push_back({first + k, {4, static_cast<int>(type), true, param}});
        };
        auto panel = [&](PN type, int strength) {
            overrides.push_back({first + k, {0, static_cast<int>(type), false, Param(strength, 0)}});
        };
        if (cell.size() == 3 && cell[1] == ':' && (cell[0] == 'M' || cell[0] == 'T')) {
            piece(cell[0] == 'M' ? PT::MYSTERY : PT::TIME_BOMB, ColorValue(cell[2]),
                  cell[0] == 'T' ? ",\"f\":9" : nullptr);
            cell = std::string(1, cell[2]);
        } else if (cell == "C" || cell == "J") {
            piece(cell == "C" ? PT::CHOCOLATE_CARAMEL : PT::JOLLYFISH, 0, nullptr);
            // LayeredLevel gets an ordinary piece here, so the cell has a piece entry for the
            // override to replace.
            cell = "r";
        } else if (cell.size() == 2 && (cell[0] == 'S' || cell[0] == 'F') && cell[1] >= '1' &&
                   cell[1] <= '9') {
            panel(cell[0] == 'S' ? PN::SNOWMAN : PN::SNOW, cell[1] - '0');
            // The cell is passed on as empty, so a snowman or snow mark brings no piece with it.
            cell = ".";
        }
        // Splitting at whitespace lost the rows, so a line break is put back after every ninth
        // mark.
        plain += mark.substr(0, prefix) + cell + ((k + 1) % 9 ? " " : "\n");
    }
    std::shared_ptr<Data::Level> level = LayeredLevel(plain);
    for (auto& [at, entry] : overrides) {
        auto& entries = *(*level->boardDatas)[at].entityDatas;
        bool replaced = false;
        // An override takes the place of the entry on its own layer, so the cell does not end up
        // with both the plain entry and the obstacle. Entries on other layers, such as a cage,
        // stay.
        for (auto& e : entries)
            if (e.layer == entry.layer) {
                e = entry;
                replaced = true;
                break;
            }
        if (!replaced) entries.push_back(entry);
    }
    return level;
}

class ObstacleTest : public LayerTest {
  protected:
    void LoadObstacles(std::string_view picture) {
        level = ObstacleLevel(picture);
        GM().CurrentLevel = level;
        GM().SetupBoard(level);
    }
    // The picture as a level in play, through the level reset, on fixed seeds; false when the
    // board does not settle.
    bool PlayObstacles(std::string_view picture, std::vector<Data::MissionData> goals) {
        // Both random sources are seeded before the reset, so whatever it draws is the same on
        // each run.
        engine::UniformRandom::Seed(7);
        LSCommon::LSTool::UseSeed(true);
        LSCommon::LSTool::Seed(7);
        level = ObstacleLevel(picture);
        level->allowedMoves = 20;
        GM().Reset(level);
        Goals(std::move(goals));
        Play();
        return RunUntilIdle();
    }
    std::string ObstacleMark(int x, int y) {
        Board& bd = At(x, y);
        std::string out;
        if (auto* cage = dynamic_cast<CageLayer*>(bd.GetLayer(Board::LAYER::CAGE)))
            out += (cage->Index() == CageLayer::ICE ? "I" : "W") + std::to_string(cage->Durability());
        // A panel of durability 2 reads as 3, which matches a picture's "F3"; a cell without a
        // panel gives 0.
        const std::string layers = std::to_string(bd.Panel() ? bd.Panel()->Durability() + 1 : 0);
        const auto floor = bd.PND() ? bd.PND()->panelType : PanelDefinition::PanelType::NONE;
        const bool snowy =
            floor == PanelDefinition::PanelType::SNOWMAN || floor == PanelDefinition::PanelType::SNOW;
        if (snowy) out += (floor == PanelDefinition::PanelType::SNOWMAN ? "S" : "F") + layers;
        // An empty snowy cell reads as "S2" alone, without the "." of other empty cells, just as
        // the picture writes it.
        if (!bd.IsFilled()) return snowy ? out : out + ".";
        const int color = bd.ColorIndex();
        // A colour outside 0 to 5 reads as "?" instead of indexing past the letters.
        const char letter = color >= 0 && color < 6 ? kColorLetters[static_cast<size_t>(color)] : '?';
        switch (bd.PD()->pieceType) {
            case PieceDefinition::PieceType::MYSTERY:
                return out + "M:" + letter;
            case PieceDefinition::PieceType::TIME_BOMB:
                return out + "T:" + letter;
            case PieceDefinition::PieceType::CHOCOLATE_CARAMEL:
                return out + "C";
            case PieceDefinition::PieceType::JOLLYFISH:
                return out + "J";
            default:
                return out + Mark(x, y);
        }
    }
    std::string ObstacleRow(int y) {
        std::string out;
        for (int x = 0; x < 9; ++x) out += (x ? " " : "") + ObstacleMark(x, y);
        return out;
    }
    int CountPanels(PanelDefinition::PanelType type) {
        int n = 0;
        for (Board* bd : GM().Boards()) n += bd->PND() && bd->PND()->panelType == type ? 1 : 0;
        return n;
    }
};

}  // namespace support
