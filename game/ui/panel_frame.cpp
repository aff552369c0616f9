/*
 * Builds the common window frame and, on top of it, the tips page. The frame returns the window
 * rather than the panel, so callers place their contents in window coordinates, which move with a
 * raised window. The tips page finds the frame's close button by name and hands its label and
 * buttons to TipsPage, which gives them behaviour.
 */
#include "game/ui/panel_frame.h"

#include <algorithm>

#include "game/ui/layout.h"
#include "game/ui/tips_view.h"

namespace game {

namespace {
// The top edge of the feed ad, which the host shows under some popups.
constexpr float kFeedAdTop = -290.f;
}  // namespace

engine::GameObject* BuildPanelFrame(engine::GameObject* panel, glm::vec2 size,
                                    const std::string& title) {
    panel->transform().size = layout::kScreen;
    layout::Backdrop(panel);
    // The raise starts once a window is taller than 580: at 780 its bottom would be at -390, so it
    // goes up by 100.
    float raise = std::max(0.f, kFeedAdTop - (-size.y / 2));
    auto* window =
        layout::Image("Window", panel, {0, raise}, size, "panel_bg");
    layout::Label("Title", window->gameObject(), {0, size.y / 2 - 50}, {size.x - 160, 60}, title,
                  36);
    layout::Button("CloseBtn", window->gameObject(), {size.x / 2 - 45, size.y / 2 - 45}, {70, 70},
                   "btn_close", "X");
    return window->gameObject();
}

UIBase* BuildTipsPage(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {600, 420}, "");
    auto* page = panel->AddComponent<TipsPage>();
    page->DesLabel = layout::Label("DesLabel", window, {0, 40}, {540, 160}, "", 30);
    page->SureBtn = layout::Button("SureBtn", window, {0, -130}, {240, 80}, "btn_yellow", "确定");
    page->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    return page;
}

}  // namespace game
