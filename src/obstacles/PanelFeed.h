#pragma once
// The test shared by the panels that take the piece above them (jam jar, cookie cutter): a settled,
// uncaged normal piece of the panel's own colour, with a view. A caged piece would lose only its
// cage to the hit while the panel counted it; a moving or dying one is not there to take.
class Board;

namespace PanelFeed {

bool TakesPieceAbove(Board* bd);

}  // namespace PanelFeed
