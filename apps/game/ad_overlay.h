#pragma once
// The desktop host's simulated advertisements drawn over the game: a rewarded
// video with its countdown and a cancel button, full-screen and interstitial
// ads with a skip button, the banner strip and the feed area. It is a scene
// object kept across scene loads and always the last root, so it lies on top
// of everything and takes the pointer while an ad plays.
#include <memory>

namespace hosts {
class DesktopHost;
}

namespace app {

// Creates the overlay root "AdOverlay" for the host (call after World::Reset).
void InstallAdOverlay(std::shared_ptr<hosts::DesktopHost> host);

}  // namespace app
