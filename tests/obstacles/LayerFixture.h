#pragma once
// Board pictures with glass and cages. A mark may start with layer prefixes, each a letter and a
// digit, before its cell mark (tests/fixtures/README.md): "G2r" a red piece over two glass layers,
// "W1r" a red piece in a wire cage of strength 1, "I2." an empty cell in an ice cage of strength 2,
// "W1G1b" both. Read back the same way through LayerMark.
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "obstacles/CageLayer.h"
#include "obstacles/Shaded.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/EffectManager.h"
#include "support/BoardFixture.h"

namespace support {

// The picture's level: each prefix becomes an entry of its layer after the cell's own entries.
inline std::shared_ptr<Data::Level> LayeredLevel(std::string_view picture) {
    std::vector<std::string> marks;
    std::istringstream in{std::string(picture)};
    for (std::string mark; in >> mark;) marks.push_back(mark);
    // Fewer rows are the bottom ones, so the marks end at the last cell.
    const size_t first = marks.size() < 81 ? 81 - marks.size() : 0;
    std::string plain;
    std::vector<std::pair<size_t, Data::EntityData>> layers;
    for (size_t k = 0; k < marks.size(); ++k) {
        std::string_view mark = marks[k];
        while (mark.size() > 2 && (mark[0] == 'G' || mark[0] == 'W' || mark[0] == 'I') && mark[1] >= '0' &&
               mark[1] <= '9') {
            const int n = mark[1] - '0';
            if (mark[0] == 'G')
                layers.push_back({first + k, {2, 0, false, Param(n - 1, 0)}});
            else
                layers.push_back(
                    {first + k, {5, mark[0] == 'W' ? CageLayer::WIRE : CageLayer::ICE, false, Param(n, 0)}});
            mark.remove_prefix(2);
        }
        plain += std::string(mark) + ((k + 1) % 9 ? " " : "\n");
    }
    std::shared_ptr<Data::Level> level = BoardLevel(plain);
    for (auto& [cell, entry] : layers) (*level->boardDatas)[cell].entityDatas->push_back(entry);
    return level;
}

// Seven rows without a run, to stand over two bottom rows of a test's own.
inline constexpr const char* kSevenRowsWithoutRun = R"(
    y b p y p b b g b
    b r y b g y r b g
    p b r y p g g b b
    g g r b r y g p p
    b g p g p g b r p
    g r g b r p b g b
    r g b y b p r p y
)";

class LayerTest : public BoardTest {
  protected:
    LayerTest() { engine::GameObject::Create("Effects")->AddComponent<EffectManager>(); }

    void LoadLayers(std::string_view picture) {
        level = LayeredLevel(picture);
        GM().CurrentLevel = level;
        GM().SetupBoard(level);
    }
    // The picture in play with its goals, on fixed seeds; false when it does not settle.
    bool PlayLayers(std::string_view picture, std::vector<Data::MissionData> goals) {
        engine::UniformRandom::Seed(7);
        LSCommon::LSTool::Seed(7);
        LoadLayers(picture);
        Goals(std::move(goals));
        Play();
        return RunUntilIdle();
    }
    // The cell's mark with its layer prefixes, cage first.
    std::string LayerMark(int x, int y) {
        Board& bd = At(x, y);
        std::string out;
        if (auto* cage = dynamic_cast<CageLayer*>(bd.GetLayer(Board::LAYER::CAGE)))
            out += (cage->Index() == CageLayer::ICE ? "I" : "W") + std::to_string(cage->Durability());
        if (bd.ShadedDurability() >= 0) out += "G" + std::to_string(bd.ShadedDurability() + 1);
        return out + Mark(x, y);
    }
    std::string Row(int y) {
        std::string out;
        for (int x = 0; x < 9; ++x) out += (x ? " " : "") + LayerMark(x, y);
        return out;
    }

    PlayOverlayHandler& Overlay() { return *GM().playOverlayHandler.get_if(); }
    // The level's goals, shown on the overlay.
    void Goals(std::vector<Data::MissionData> missions) {
        level->missionDatas = std::move(missions);
        Overlay().UpdateMission(*level);
    }
    // What is left of the goal; -1 when the level does not show it.
    int Remain(const std::string& key) {
        for (const auto& goal : Overlay().Goals())
            if (goal.key == key) return goal.remain;
        return -1;
    }
    static Data::MissionData Goal(PlayOverlayHandler::MISSION kind, int count) {
        return {static_cast<int>(kind), 0, count};
    }
};

}  // namespace support
