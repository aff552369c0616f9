/*
 * Assembles list panels from the layout helpers: first the framed window with its scroll list,
 * then the parts of a single row. Build returns the widgets it made in a Frame for the caller to
 * fill, while the row helpers add to the row root or parent they are given. No state is kept
 * between calls.
 */
#include "game/activities/list_panel.h"

#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game::listpanel {

namespace {
constexpr engine::Color kRowColor{0.98f, 0.9f, 0.74f, 1.f};
constexpr float kListTop = 370.f;
// Above the frame's bottom rim.
constexpr float kFooterY = -390.f;
}  // namespace

Frame Build(engine::GameObject* panel, const std::string& title, const std::string& contentName,
            float listHeight, const std::string& footerName) {
    Frame f;
    f.window = BuildPanelFrame(panel, kWindow, title);
    // The frame has to contain a child named CloseBtn that carries a Button, because the result is
    // used without a null check.
    f.close = f.window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    f.content = layout::ScrollList("Scroll", contentName, f.window, {0, kListTop},
                                   {kRowWidth, listHeight});
    // ScrollList hands back the content object, so the ScrollRect is fetched from the content's
    // parent.
    f.scroll = f.content->parent()->GetComponent<engine::ScrollRect>();
    // With an empty name the footer stays nullptr, so callers must check it before setting its
    // text.
    if (!footerName.empty())
        f.footer = layout::Label(footerName, f.window, {0, kFooterY}, {400, 40}, "", 26, kBrown);
    return f;
}

void RowBackground(engine::GameObject& root, float height) {
    root.transform().size = {kRowWidth, height};
    layout::Image("Bg", &root, {0, 0}, {kRowWidth, height}, "panel_bg", kRowColor)->raycastTarget =
        false;
}

engine::Text* LeftLabel(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                        glm::vec2 size, int fontSize, engine::Color color) {
    auto* text = layout::Label(name, parent, pos, size, "", fontSize, color);
    text->alignment = engine::Text::Align::Left;
    return text;
}

PriceButton Price(engine::GameObject& root, const std::string& name, const std::string& sprite,
                  const std::string& iconName, const std::string& icon, const std::string& priceName,
                  engine::Color priceColor) {
    PriceButton p;
    p.button = layout::Button(name, &root, {205, 0}, {170, 76}, sprite);
    auto* on = p.button->gameObject();
    p.icon = layout::Image(iconName, on, {-50, 0}, {38, 38}, icon);
    // The icon lies on top of the button and must let the touch through to it.
    p.icon->raycastTarget = false;
    p.price = layout::Label(priceName, on, {18, 0}, {100, 40}, "", 28, priceColor);
    return p;
}

void SetShown(engine::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

void SetShown(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

}  // namespace game::listpanel
