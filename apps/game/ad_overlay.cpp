/*
 * Draws the desktop host's simulated ads over whatever scene is running. InstallAdOverlay builds a
 * hidden tree of images, labels and buttons under one lasting root and hands the pieces to an
 * AdOverlay component on it. From then on LateUpdate polls the host and switches those pieces on
 * and off, while the two buttons call back into the host. The host holds the state of the ad; the
 * overlay keeps none of its own, so a button's effect shows at the next poll.
 */
#include "apps/game/ad_overlay.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/ui/layout.h"
#include "hosts/desktop/desktop_host.h"

namespace app {
namespace {

// Sits on the root and not on the screen it switches, so it goes on running while no ad is shown.
// The object pointers do not own anything; they point into the tree under the same root.
class AdOverlay : public engine::Component {
public:
    std::shared_ptr<hosts::DesktopHost> host;
    engine::GameObject *screen = nullptr, *banner = nullptr, *feed = nullptr;
    engine::GameObject *cancel = nullptr, *skip = nullptr;
    engine::Text *title = nullptr, *countdown = nullptr;

    void LateUpdate() override {
        // Repeated at each update because scenes loaded later add roots of their own, which would
        // otherwise come after this one and cover it.
        transform().SetAsLastSibling();
        auto ad = host->CurrentAd();
        screen->SetActive(ad.has_value());
        // A full-screen ad or video covers the banner and the feed, as on a phone.
        banner->SetActive(host->BannerAdShowing() && !ad);
        feed->SetActive(host->FeedAdShowing() && !ad);
        // With no ad the labels keep their last text, which is harmless on a hidden screen; ad
        // must not be read past this point when it is empty.
        if (!ad) return;
        bool video = ad->kind == hosts::AdKind::RewardedVideo;
        title->text = video ? "激励视频" : ad->kind == hosts::AdKind::FullScreen ? "全屏广告" : "插屏广告";
        // Rounded up so that the display reads 1 until the time is really over: 1.2 s left shows
        // 2, 0.3 shows 1. A value below zero shows 0.
        int left = static_cast<int>(std::ceil(std::max(0.0, ad->secondsLeft)));
        countdown->text = video ? "看完可领取奖励，还剩 " + std::to_string(left) + " 秒"
                                : "广告还剩 " + std::to_string(left) + " 秒";
        // Both buttons stand at the same place, so exactly one of them is active: cancel for a
        // rewarded video, skip for the other kinds.
        cancel->SetActive(video);
        skip->SetActive(!video);
    }
};

engine::GameObject* AdButton(const char* name, engine::GameObject* parent, const char* caption,
                             std::function<void()> action) {
    auto* b = game::layout::Button(name, parent, {0, -330}, {320, 96}, "", caption);
    b->gameObject()->GetComponent<engine::Image>()->color = {0.45f, 0.45f, 0.5f, 1.f};
    b->onClick.AddListener(std::move(action));
    return b->gameObject();
}

}  // namespace

void InstallAdOverlay(std::shared_ptr<hosts::DesktopHost> host) {
    namespace layout = game::layout;
    engine::BuildScope scope;
    auto* root = layout::Node("AdOverlay", nullptr, {0, 0}, layout::kScreen);
    engine::GameObject::DontDestroyOnLoad(root);
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->host = host;
    const engine::Color ink = engine::colors::white, grey{0.3f, 0.3f, 0.3f, 1.f}, paper{0.95f, 0.95f, 0.9f, 0.95f};

    // Full-screen ads take the whole screen and every touch on it.
    overlay->screen = layout::Image("AdScreen", root, {0, 0}, layout::kScreen, "", {0.02f, 0.02f, 0.05f, 0.92f})
                          ->gameObject();
    auto* picture = layout::Image("AdPicture", overlay->screen, {0, 80}, {560, 420}, "", {0.93f, 0.45f, 0.2f, 1.f});
    // The picture lets touches through to the full-screen image behind it, which takes them.
    picture->raycastTarget = false;
    layout::Label("Text", picture->gameObject(), {0, 0}, {560, 420}, "广告", 96, ink)->bold = true;
    overlay->title = layout::Label("AdTitle", overlay->screen, {0, 380}, {640, 80}, "", 48, ink);
    overlay->title->bold = true;
    overlay->countdown = layout::Label("AdCountdown", overlay->screen, {0, -200}, {640, 60}, "", 32, ink);
    // The buttons capture a plain pointer. It stays valid because the overlay component on their
    // common root holds a shared_ptr to the host.
    hosts::DesktopHost* h = host.get();
    overlay->cancel = AdButton("AdCancel", overlay->screen, "关闭（不领奖励）", [h] { h->CancelCurrentAd(); });
    overlay->skip = AdButton("AdSkip", overlay->screen, "跳过", [h] { h->SkipCurrentAd(); });

    // The banner and feed only show; the game beneath them stays playable.
    auto* banner = layout::Image("AdBanner", root, {0, -590}, {720, 100}, "", paper);
    banner->raycastTarget = false;
    layout::Label("Text", banner->gameObject(), {0, 0}, {720, 100}, "横幅广告", 30, grey);
    auto* feed = layout::Image("AdFeed", root, {0, -400}, {640, 220}, "", paper);
    feed->raycastTarget = false;
    layout::Label("Text", feed->gameObject(), {0, 0}, {640, 220}, "信息流广告", 34, grey);
    overlay->banner = banner->gameObject();
    overlay->feed = feed->gameObject();

    // Everything starts hidden, so nothing flashes up before the first LateUpdate has asked the
    // host.
    overlay->screen->SetActive(false);
    overlay->banner->SetActive(false);
    overlay->feed->SetActive(false);
}

}  // namespace app
