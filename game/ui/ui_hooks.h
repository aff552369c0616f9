#pragma once
// What the panel layer asks of the host bridge: the ads shown under a panel and
// the click reports. The bridge installs these handlers when it starts; until
// then each call does nothing.
#include <functional>
#include <string>

namespace game {

struct UiHooks {
    // Closes the feed ad and the banner ad.
    static inline std::function<void()> CloseAds;
    // Reports a click of a button of a panel (both names without "(Clone)").
    static inline std::function<void(const std::string& panel, const std::string& button)> UIEvent;
    // Shows the feed ad under a page: before runs as it starts, after once its
    // delay has passed.
    static inline std::function<void(std::function<void()> before, std::function<void()> after)>
        PlayFeedAd;
};

}  // namespace game
