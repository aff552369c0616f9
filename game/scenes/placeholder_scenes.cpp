// Stand-ins for the game's scenes until the boot and main scenes land: a
// "start" scene with a title, a start button and a button that plays a
// rewarded video through the host, so the window shows something and scripts
// have buttons to press. The scene issues replace this file.
#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/sys/log.h"
#include "engine/ui/widgets.h"
#include "game/app_entry.h"

namespace game {
namespace {

engine::GameObject* Node(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    auto* o = engine::GameObject::Create(name, parent);
    o->transform().localPosition = glm::vec3(pos, 0.f);
    o->transform().size = size;
    return o;
}

engine::Text* Label(engine::GameObject* o, const std::string& text, int size, engine::Color color) {
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    return t;
}

void BuildStart() {
    engine::BuildScope scope;
    auto* canvas = Node("Canvas", nullptr, {0, 0}, {720, 1280});
    Node("Background", canvas, {0, 0}, {720, 1280})->AddComponent<engine::Image>()->color = {0.16f, 0.22f, 0.36f, 1.f};
    Node("Logo", canvas, {0, 330}, {180, 180})->AddComponent<engine::Image>()->sprite = "hero_1";
    Label(Node("Title", canvas, {0, 160}, {660, 100}), "英雄合成 · 守卫防线", 60, {1.f, 0.86f, 0.35f, 1.f})->bold = true;
    Label(Node("Subtitle", canvas, {0, 70}, {660, 60}), "合并英雄，守住道路", 32, {0.85f, 0.88f, 0.95f, 1.f});
    auto* status = Label(Node("Status", canvas, {0, -470}, {660, 60}), "", 28, {0.7f, 0.9f, 0.7f, 1.f});

    auto* start = Node("StartBtn", canvas, {0, -250}, {360, 110});
    start->AddComponent<engine::Image>()->color = {0.2f, 0.68f, 0.32f, 1.f};
    auto* button = start->AddComponent<engine::Button>();
    auto* caption = Node("Text", start, {0, 0}, {360, 110});
    auto* text = Label(caption, "开始游戏", 44, engine::colors::white);
    text->bold = true;
    auto presses = std::make_shared<int>(0);
    button->onClick.AddListener([status, presses] {
        ++*presses;
        status->text = "游戏内容即将到来（" + std::to_string(*presses) + "）";
        engine::Log::InfoFormat("start: the start button was pressed ({0})", *presses);
    });

    auto* video = Node("VideoBtn", canvas, {0, -360}, {300, 80});
    video->AddComponent<engine::Image>()->color = {0.93f, 0.55f, 0.18f, 1.f};
    video->AddComponent<engine::Button>()->onClick.AddListener(
        [] { engine::HostBridge::CallVoid("playVideoAd", {1}); });
    Label(Node("Text", video, {0, 0}, {300, 80}), "看视频", 34, engine::colors::white);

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
