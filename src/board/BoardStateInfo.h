/*
 * Holds the shade, panel and piece values of a cell, filled by the constructor and then only read
 * through getters.
 */
#pragma once
// A read-only snapshot of one cell.
#include <any>

class Board;
class PanelDefinition;
class PieceDefinition;

class BoardStateInfo {
  public:
    // A none cell is reported and gives an empty snapshot.
    explicit BoardStateInfo(const Board* board);

    int ShadedDurability() const { return shadedDurability; }
    PanelDefinition* PND() const { return pnd; }
    int PanelDurability() const { return panelDurability; }
    const std::any& PanelInfo() const { return panelInfo; }
    PieceDefinition* PD() const { return pd; }
    int PieceColor() const { return pieceColor; }
    int FallBackTime() const { return fallBackTime; }
    int ChameleonColor() const { return 0; }

  private:
    int shadedDurability = -1;
    PanelDefinition* pnd = nullptr;
    // Stays -1 when the cell has no panel.
    int panelDurability = -1;
    std::any panelInfo;
    PieceDefinition* pd = nullptr;
    // Stays 0 without a piece, which is also the number of RED, so check PD() for null first.
    int pieceColor = 0;
    int fallBackTime = 0;
};
