#pragma once
// The scene "AdNetworkDemo": the desktop ad network on its own. A rewarded ad loads and shows; once
// it is closed an interstitial follows, then a banner at the bottom. Each event is logged as
// "AdNetworkDemo: FORMAT EVENT", so scripts can wait for "AdCard/SkipButton", "AdCard/VisitButton",
// "AdCard/CloseButton" and "AdBanner/Strip" in turn.
namespace sdk::AdNetworkDemo {

constexpr const char* kSceneName = "AdNetworkDemo";
void Register();

}  // namespace sdk::AdNetworkDemo
