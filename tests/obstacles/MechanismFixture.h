#pragma once
// Boards with belts, portals and switch groups: a layered picture (LayerFixture.h) with belts, plates,
// portal ends and switch cells drawn over it, reset as the play scene resets a level.
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "leveldata/MechanismDrawing.h"
#include "obstacles/LayerFixture.h"

namespace support {

namespace draw = Data::MechanismDrawing;

class MechanismTest : public LayerTest {
  protected:
    void Picture(std::string_view picture) { level = LayeredLevel(picture); }
    // A switch group of three cells and a belt in row 4 on a board where the move (8,0)-(8,1) makes an
    // orange run in the bottom row and the belt's slide then makes a run of its own: a second cascade.
    void BeltCascadeBoard() {
        Picture(R"(
            y b p y p b b g b
            b r y b g y r b g
            p b r y p g g b b
            g g r b r y g p p
            b g p g p g b r p
            g r g b r p b g b
            r g b y b p r p y
            b o y b g y r b o
            p b r y p g o o b
        )");
        SwitchCell({0, 1}, 1, 0);
        SwitchCell({1, 1}, 1, 1);
        SwitchCell({2, 1}, 1, 2);
        Belt({{3, 4}, {4, 4}, {5, 4}});
    }
    // Plays the move and answers the steps made current, a repeat counted once, until the board
    // rests again (at most maxFrames).
    std::vector<PUMP_STATE> MoveAndRecordSteps(Point a, Point b, int maxFrames) {
        Move(a, b);
        std::vector<PUMP_STATE> entered;
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            if (entered.empty() || entered.back() != GM().pump->State())
                entered.push_back(GM().pump->State());
            if (GM().IsStable() && GM().IsFinishDropAndMatch() && i > 10) break;
        }
        return entered;
    }
    void Belt(const std::vector<Point>& path, int entryPortal = 0, int exitPortal = 0) {
        std::string error;
        auto cells = draw::DrawBelt(path, entryPortal, exitPortal, error);
        ASSERT_TRUE(cells) << error;
        for (const auto& c : *cells) BeltCell(c.pt, c.info);
    }
    void Plate(Point corner, bool clockwise) {
        for (const auto& c : draw::DrawPlate(corner, clockwise)) BeltCell(c.pt, c.info);
    }
    void BeltCell(Point pt, const std::string& info) {
        draw::AddEntry(*level, pt,
                       {static_cast<int>(Board::LAYER::CONVEYOR), 0, false, draw::EntryParam(info)});
    }
    // A portal layer end: 1 IN, 2 OUT.
    void PortalEnd(Point pt, int type, int index) {
        draw::AddEntry(
            *level, pt,
            {static_cast<int>(Board::LAYER::PORTAL), 0, false,
             "{\"s\":0,\"c\":0,\"pt\":" + std::to_string(type) + ",\"pi\":" + std::to_string(index) + "}"});
    }
    void Floor(Point pt, PanelDefinition::PanelType type, int strength, const std::string& info = "") {
        draw::SetPanel(*level, pt, static_cast<int>(type),
                       info.empty() ? Param(strength, 0) : draw::EntryParam(info, strength, 0));
    }
    void SwitchCell(Point pt, int group, int position) {
        Floor(pt, PanelDefinition::PanelType::SWITCH, 1, draw::SwitchInfo(group, position));
    }
    // A time bomb of colour value c with `counter` moves in place of the cell's piece.
    void Bomb(Point pt, int c, int counter) {
        for (Data::EntityData& e :
             *(*level->boardDatas)[static_cast<size_t>((8 - pt.y) * 9 + pt.x)].entityDatas)
            if (e.layer == static_cast<int>(Board::LAYER::PIECE)) {
                e.index = static_cast<int>(PieceDefinition::PieceType::TIME_BOMB);
                e.param = "{\"s\":1,\"c\":" + std::to_string(c) + ",\"f\":" + std::to_string(counter) + "}";
            }
    }
    // Reset as the play scene does, with the game in play and an open goal.
    void Build() {
        level->allowedMoves = 10;
        level->missionDatas = std::vector<Data::MissionData>{
            {static_cast<int>(PlayOverlayHandler::MISSION::ELIMINATE_GLASS), 0, 1}};
        GM().Reset(level);
        Overlay().UpdateMission(*level);
        GM().State(SLF_GAMESTATE::PLAY);
    }
    // Runs a step until it hands over; answers the step it hands over to (none after maxFrames).
    GamePump* RunStep(GamePump* step, int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            GamePump* next = step->Next();
            if (next != step) return next;
            Frames(1);
        }
        return nullptr;
    }
    std::string Cells(const std::vector<Point>& pts) {
        std::string out;
        for (Point p : pts) out += (out.empty() ? "" : " ") + LayerMark(p.x, p.y);
        return out;
    }
};

}  // namespace support
