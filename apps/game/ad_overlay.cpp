#include "apps/game/ad_overlay.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "hosts/desktop/desktop_host.h"

namespace app {
namespace {

engine::GameObject* Node(const char* name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    auto* o = engine::GameObject::Create(name, parent);
    o->transform().localPosition = glm::vec3(pos, 0.f);
    o->transform().size = size;
    return o;
}

engine::Image* Fill(engine::GameObject* o, engine::Color color, bool catchesPointer) {
    auto* image = o->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = catchesPointer;
    return image;
}

engine::Text* Label(engine::GameObject* o, const char* text, int size) {
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    return t;
}

class AdOverlay : public engine::Component {
public:
    std::shared_ptr<hosts::DesktopHost> host;
    engine::GameObject *screen = nullptr, *banner = nullptr, *feed = nullptr;
    engine::GameObject *cancel = nullptr, *skip = nullptr;
    engine::Text *title = nullptr, *countdown = nullptr;

    void LateUpdate() override {
        transform().SetAsLastSibling();
        auto ad = host->CurrentAd();
        screen->SetActive(ad.has_value());
        banner->SetActive(host->BannerAdShowing());
        feed->SetActive(host->FeedAdShowing());
        if (!ad) return;
        bool video = ad->kind == hosts::AdKind::RewardedVideo;
        title->text = video ? "激励视频" : ad->kind == hosts::AdKind::FullScreen ? "全屏广告" : "插屏广告";
        int left = static_cast<int>(std::ceil(std::max(0.0, ad->secondsLeft)));
        countdown->text = video ? "看完可领取奖励，还剩 " + std::to_string(left) + " 秒"
                                : "广告还剩 " + std::to_string(left) + " 秒";
        cancel->SetActive(video);
        skip->SetActive(!video);
    }
};

engine::GameObject* AdButton(const char* name, engine::GameObject* parent, const char* caption,
                             engine::Color color, std::function<void()> action) {
    auto* o = Node(name, parent, {0, -330}, {320, 96});
    Fill(o, color, true);
    o->AddComponent<engine::Button>()->onClick.AddListener(std::move(action));
    Label(Node("Text", o, {0, 0}, {320, 96}), caption, 36)->bold = true;
    return o;
}

}  // namespace

void InstallAdOverlay(std::shared_ptr<hosts::DesktopHost> host) {
    engine::BuildScope scope;
    auto* root = Node("AdOverlay", nullptr, {0, 0}, {720, 1280});
    engine::GameObject::DontDestroyOnLoad(root);
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->host = host;

    // Full-screen ads take the whole screen and every touch on it.
    overlay->screen = Node("AdScreen", root, {0, 0}, {720, 1280});
    Fill(overlay->screen, {0.02f, 0.02f, 0.05f, 0.92f}, true);
    auto* picture = Node("AdPicture", overlay->screen, {0, 80}, {560, 420});
    Fill(picture, {0.93f, 0.45f, 0.2f, 1.f}, false);
    Label(Node("Text", picture, {0, 0}, {560, 420}), "广告", 96)->bold = true;
    overlay->title = Label(Node("AdTitle", overlay->screen, {0, 380}, {640, 80}), "", 48);
    overlay->title->bold = true;
    overlay->countdown = Label(Node("AdCountdown", overlay->screen, {0, -200}, {640, 60}), "", 32);
    hosts::DesktopHost* h = host.get();
    overlay->cancel = AdButton("AdCancel", overlay->screen, "关闭（不领奖励）", {0.45f, 0.45f, 0.5f, 1.f},
                               [h] { h->CancelCurrentAd(); });
    overlay->skip = AdButton("AdSkip", overlay->screen, "跳过", {0.45f, 0.45f, 0.5f, 1.f},
                             [h] { h->SkipCurrentAd(); });

    // The banner and feed only show; the game beneath them stays playable.
    overlay->banner = Node("AdBanner", root, {0, -590}, {720, 100});
    Fill(overlay->banner, {0.95f, 0.95f, 0.9f, 0.95f}, false);
    Label(Node("Text", overlay->banner, {0, 0}, {720, 100}), "横幅广告", 30)->color = {0.3f, 0.3f, 0.3f, 1.f};
    overlay->feed = Node("AdFeed", root, {0, -400}, {640, 220});
    Fill(overlay->feed, {0.95f, 0.95f, 0.9f, 0.95f}, false);
    Label(Node("Text", overlay->feed, {0, 0}, {640, 220}), "信息流广告", 34)->color = {0.3f, 0.3f, 0.3f, 1.f};

    overlay->screen->SetActive(false);
    overlay->banner->SetActive(false);
    overlay->feed->SetActive(false);
}

}  // namespace app
