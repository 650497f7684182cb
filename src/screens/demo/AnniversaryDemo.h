#pragma once
// The anniversary track's demo scene "AnniversaryDemo" (floe --scene AnniversaryDemo): the track
// stands in no screen of the game, so this scene shows its bar at the bottom of an empty screen,
// drawn from the saved claims and counted clears. Inside the event window (--now in May 2020) the
// event starts for the player, the bar shows the next milestone and its box, the claim button
// once it is reached, and the coin counter; outside it the bar stays hidden. Space counts one
// clear, G plays the coin counter's gain flight.
namespace AnniversaryDemo {

constexpr const char* kSceneName = "AnniversaryDemo";

void Register();
void Build();

}  // namespace AnniversaryDemo
