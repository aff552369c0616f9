// Stand-ins for the game's scenes until the boot and main scenes land: a
// "start" scene with a title, a start button and a button that plays a
// rewarded video through the host, so the window shows something and scripts
// have buttons to press. The scene issues replace this file.
#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/sys/log.h"
#include "game/app_entry.h"
#include "game/ui/layout.h"

namespace game {
namespace {

void BuildStart() {
    engine::BuildScope scope;
    auto* canvas = layout::Node("Canvas", nullptr, {0, 0}, layout::kScreen);
    layout::Image("Background", canvas, {0, 0}, layout::kScreen, "", {0.16f, 0.22f, 0.36f, 1.f});
    layout::Image("Logo", canvas, {0, 330}, {180, 180}, "hero_1");
    layout::Label("Title", canvas, {0, 160}, {660, 100}, "英雄合成 · 守卫防线", 60, {1.f, 0.86f, 0.35f, 1.f})->bold =
        true;
    layout::Label("Subtitle", canvas, {0, 70}, {660, 60}, "合并英雄，守住道路", 32, {0.85f, 0.88f, 0.95f, 1.f});
    auto* status = layout::Label("Status", canvas, {0, -470}, {660, 60}, "", 28, {0.7f, 0.9f, 0.7f, 1.f});

    auto* start = layout::Button("StartBtn", canvas, {0, -250}, {360, 110}, "", "开始游戏");
    start->gameObject()->GetComponent<engine::Image>()->color = {0.2f, 0.68f, 0.32f, 1.f};
    auto presses = std::make_shared<int>(0);
    start->onClick.AddListener([status, presses] {
        ++*presses;
        status->text = "游戏内容即将到来（" + std::to_string(*presses) + "）";
        engine::Log::InfoFormat("start: the start button was pressed ({0})", *presses);
    });

    auto* video = layout::Button("VideoBtn", canvas, {0, -360}, {300, 80}, "", "看视频");
    video->gameObject()->GetComponent<engine::Image>()->color = {0.93f, 0.55f, 0.18f, 1.f};
    video->onClick.AddListener([] { engine::HostBridge::CallVoid("playVideoAd", {1}); });

    // The host answers the video here.
    auto* sdk = engine::GameObject::Create("SDKManager");
    sdk->AddComponent<engine::Text>()->RegisterMessage("PlayVideoCallBack", [status](const std::string& arg) {
        status->text = "视频结束：" + arg;
        engine::Log::InfoFormat("start: the video ended: {0}", arg);
    });
}

}  // namespace

void RegisterScenes() { engine::World::RegisterScene("start", BuildStart); }

const char* FirstScene() { return "start"; }

std::string DumpPlayerRecord() { return "{}"; }

std::unique_ptr<Autoplayer> MakeAutoplayer(double) { return nullptr; }

}  // namespace game
