#pragma once
// Boards for tests, written as they look (tests/fixtures/README.md documents the notation): a level
// record built from the picture, and a play scene with a game manager, the scene's rule objects and
// view templates from assets/settings, and a camera fixed at 540 x 960, so the cell Size is known.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/Block.h"
#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/BoardScene.h"
#include "board/BoardTemplates.h"
#include "board/DefaultPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/Lock.h"
#include "board/RuleObjectSettings.h"
#include "board/SLFUtils.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/pool/LSPool.h"
#include "screens/Function.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/DashBound.h"
#include "support/LevelData.h"
#include "support/Services.h"

namespace support {

// Letters of the six colours, in colour-index order.
inline constexpr std::string_view kColorLetters = "rygbpo";

// Kind letters of "K:c" pieces and their type numbers.
inline int KindNumber(char kind) {
    switch (kind) {
        case 'N':
            return 0;
        case 'H':
            return 1;
        case 'V':
            return 2;
        case 'B':
            return 3;
        case 'S':
            return 4;
        case 'X':
            return 5;
        // ---- rainbow ----
        case 'Z':
            return 35;
        case 'R':
            return 36;
            // ---- end of rainbow ----
    }
    throw std::invalid_argument(std::string("board notation: unknown piece kind '") + kind + "'");
}

inline int ColorValue(char letter) {
    if (letter == '*') return 0;
    size_t at = kColorLetters.find(letter);
    if (at == std::string_view::npos)
        throw std::invalid_argument(std::string("board notation: unknown colour '") + letter + "'");
    return static_cast<int>(at) + 1;
}

inline std::string Param(int strength, int color, const char* info = nullptr) {
    std::string text = "{\"s\":" + std::to_string(strength) + ",\"c\":" + std::to_string(color);
    if (info) text += std::string(",\"p\":\"") + info + "\"";
    return text + "}";
}

// One cell of the notation as its entries.
inline Data::BoardData CellFromToken(std::string_view token) {
    Data::BoardData cell;
    cell.entityDatas.emplace();
    auto& entries = *cell.entityDatas;
    if (token == "#") {
        entries.push_back({0, 1, false, Param(1, 0)});
        return cell;
    }
    if (token == "_") {
        entries.push_back({0, 2, false, Param(1, 0)});
        return cell;
    }
    std::string_view piece = token;
    if (!piece.empty() && piece.front() == 'L') {
        piece.remove_prefix(1);
        int strength = 1;
        if (!piece.empty() && piece.front() >= '0' && piece.front() <= '9') {
            strength = piece.front() - '0';
            piece.remove_prefix(1);
        }
        entries.push_back({0, 8, false, Param(strength, 0)});
    } else {
        entries.push_back({0, 0, false, Param(1, 0)});
    }
    if (piece.empty())
        throw std::invalid_argument("board notation: \"" + std::string(token) + "\" has no piece mark");
    if (piece == ".") return cell;
    if (piece == "?") {
        entries.push_back({4, 0, false, Param(1, 0)});
        return cell;
    }
    if (piece.size() == 2 && piece.front() == 'Q') {
        entries.push_back({4, 0, true, Param(1, ColorValue(piece[1]), "Quartz")});
        return cell;
    }
    if (piece.size() == 3 && piece[1] == ':') {
        entries.push_back({4, KindNumber(piece[0]), true, Param(1, ColorValue(piece[2]))});
        return cell;
    }
    if (piece.size() == 1) {
        entries.push_back({4, 0, true, Param(1, ColorValue(piece[0]))});
        return cell;
    }
    throw std::invalid_argument("board notation: cannot read \"" + std::string(token) + "\"");
}

// A level record of the picture: rows top first, nine marks a row; fewer rows are the bottom ones,
// with plain empty cells above them.
inline std::shared_ptr<Data::Level> BoardLevel(std::string_view picture) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines{std::string(picture)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream marks(line);
        std::vector<std::string> row;
        for (std::string mark; marks >> mark;) row.push_back(mark);
        if (row.empty()) continue;
        if (row.size() != 9)
            throw std::invalid_argument("board notation: a row needs 9 marks, not " +
                                        std::to_string(row.size()));
        rows.push_back(std::move(row));
    }
    if (rows.size() > 9) throw std::invalid_argument("board notation: more than 9 rows");
    while (rows.size() < 9) rows.insert(rows.begin(), std::vector<std::string>(9, "."));
    auto level = MakeLevel("Level_Board");
    level->boardDatas.emplace();
    for (const auto& row : rows)
        for (const auto& mark : row) level->boardDatas->push_back(CellFromToken(mark));
    return level;
}

// Small stand-in view templates, for the names a test needs and the game's templates do not provide;
// answers the names it registered, for UnregisterTestTemplates.
inline std::vector<std::string> RegisterTestTemplates() {
    std::vector<std::string> added;
    auto block = [&added](const std::string& name, int colors) {
        if (engine::Templates::Has(name)) return;
        added.push_back(name);
        engine::Templates::Register(name, [name, colors](engine::Transform* parent) {
            auto go = engine::GameObject::Create(name, parent);
            for (int i = 0; i < colors; ++i)
                engine::GameObject::Create("color" + std::to_string(i), go.get())
                    ->AddComponent<engine::SpriteRenderer>();
            go->AddComponent<Block>();
            return go;
        });
    };
    block("NormalBlock", 6);
    for (const std::string& skin : GamePiece::QuartzSkin) block(skin, 6);
    auto panel = [&added](const std::string& name, auto tag) {
        if (engine::Templates::Has(name)) return;
        added.push_back(name);
        engine::Templates::Register(name, [name, tag](engine::Transform* parent) {
            auto go = engine::GameObject::Create(name, parent);
            go->AddComponent<engine::SpriteRenderer>();
            go->AddComponent<typename decltype(tag)::type>();
            return go;
        });
    };
    panel("DefaultPanel", std::type_identity<DefaultPanel>{});
    panel("LockPanel", std::type_identity<Lock>{});
    panel("BackPanel", std::type_identity<Panel>{});
    return added;
}

class BoardTest : public ServicesTest {
  protected:
    static constexpr int kScreenWidth = 540;
    static constexpr int kScreenHeight = 960;

    BoardTest() {
        engine::Screen::SetResolution(kScreenWidth, kScreenHeight);
        camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        Function::InitScale();
        // The game's own view templates first; stand-ins only for names they lack.
        standIns = BoardTemplates::RegisterAll();
        for (const std::string& name : RegisterTestTemplates()) standIns.push_back(name);
        scene = BoardScene::CreateRuleObjects();
        pieceManager = scene.pieceManager;
        panelManager = scene.panelManager;
    }
    ~BoardTest() override {
        Function::ResetScale();
        SLFUtils::GM(nullptr);
        // Templates registered here never outlive the test, so each test starts from the same set.
        for (const std::string& name : standIns) engine::Templates::Unregister(name);
    }

    // The manager wakes on the first use, after a test has had its say about the rule objects.
    GameManager& GM() {
        if (!gm) {
            scene.CreateManager();
            gm = scene.gm;
            outline = scene.bound;
            items = scene.items;
        }
        return *gm;
    }

    // Builds the pictured board on the manager's cells.
    void Load(std::string_view picture) {
        level = BoardLevel(picture);
        GM().CurrentLevel = level;
        GM().SetupBoard(level);
    }

    Board& At(int x, int y) {
        Board* bd = GM().Item(x, y);
        if (!bd) throw std::out_of_range("no cell " + Point(x, y).ToString());
        return *bd;
    }

    // The cell in the notation: its panel mark, then its piece ("." for none).
    std::string Mark(int x, int y) {
        Board& bd = At(x, y);
        std::string out;
        if (PanelDefinition* pnd = bd.PND()) {
            switch (pnd->panelType) {
                case PanelDefinition::PanelType::EMPTY:
                    return "#";
                case PanelDefinition::PanelType::INVISIBLE_OBSTRUCTION:
                    return "_";
                case PanelDefinition::PanelType::LOCKED:
                    out = "L" + std::to_string(bd.Panel()->Durability() + 1);
                    break;
                default:
                    break;
            }
        }
        if (!bd.IsFilled()) return out + ".";
        const int color = bd.ColorIndex();
        const char letter = color >= 0 && color < 6 ? kColorLetters[static_cast<size_t>(color)] : '?';
        if (bd.PD()->pieceType == PieceDefinition::PieceType::NORMAL) return out + letter;
        return out + std::to_string(static_cast<int>(bd.PD()->pieceType)) + ":" + letter;
    }

    float CellSize() { return GM().Size(); }

    // A level neither won nor lost by settling: an open goal and moves left.
    void KeepPlaying() {
        level->allowedMoves = 10;
        level->missionDatas = std::vector<Data::MissionData>{
            {static_cast<int>(PlayOverlayHandler::MISSION::ELIMINATE_GLASS), 0, 1}};
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
    }
    // The test driver of play until the play start lands: PLAY and the step routine.
    void Play() {
        GM().State(SLF_GAMESTATE::PLAY);
        GM().CanMove(true);
        GM().StartRoutine(GM().CoPump());
    }
    // Frames until the idle step is current with every cell settled and no flag left; false when
    // maxFrames pass first.
    bool RunUntilIdle(int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            if (GM().IsStable() && GM().IsFinishDropAndMatch()) return true;
        }
        return false;
    }
    // The test driver of a move until the swap input lands: the two pieces trade cells, both cells
    // are flagged for a match check and the move is counted.
    void Move(Point a, Point b) {
        Board& from = At(a.x, a.y);
        Board& to = At(b.x, b.y);
        std::shared_ptr<GamePiece> pa = from.PieceShared();
        std::shared_ptr<GamePiece> pb = to.PieceShared();
        from.Piece(pb);
        to.Piece(pa);
        if (pa) pa->Position(to.Position());
        if (pb) pb->Position(from.Position());
        from.IsNeedMatchCheck(true);
        to.IsNeedMatchCheck(true);
        GM().OnPlayerMove();
    }

    engine::Camera* camera = nullptr;
    BoardScene scene;
    engine::GameObject* pieceManager = nullptr;
    engine::GameObject* panelManager = nullptr;
    GameManager* gm = nullptr;
    DashBound* outline = nullptr;
    ItemHandler* items = nullptr;  // the overlay's booster bar, taken by the manager at creation
    std::shared_ptr<Data::Level> level;
    std::vector<std::string> standIns;
};

}  // namespace support
