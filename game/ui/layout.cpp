/*
 * Helpers that build UI objects in code. Node creates and places an object, and the other helpers
 * start from it, directly or through Image, then add their component and return it for the caller
 * to adjust. RedPoint and ScrollList return an object instead. Positions are local to the parent.
 */
#include "game/ui/layout.h"

namespace game::layout {

engine::GameObject* Node(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    auto* o = engine::GameObject::Create(name, parent);
    o->transform().localPosition = glm::vec3(pos, 0.f);
    o->transform().size = size;
    return o;
}

engine::Image* Image(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                     const std::string& sprite, engine::Color color) {
    auto* img = Node(name, parent, pos, size)->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    return img;
}

engine::Image* Picture(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                       const std::string& sprite) {
    auto* img = Image(name, parent, pos, size, sprite);
    // Keeps a purely decorative image from catching clicks meant for what lies beneath it.
    img->raycastTarget = false;
    return img;
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                    const std::string& text, int fontSize, engine::Color color) {
    auto* t = Node(name, parent, pos, size)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

engine::Button* Button(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                       const std::string& sprite, const std::string& caption) {
    auto* img = Image(name, parent, pos, size, sprite);
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    // An empty caption creates no child at all, so code that looks for "Text" must allow for its
    // absence.
    if (!caption.empty()) Label("Text", img->gameObject(), {0, 0}, size, caption, 30, engine::colors::white);
    return b;
}

engine::Slider* Slider(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    auto* img = Image(name, parent, pos, size, "", {0.2f, 0.2f, 0.2f, 1.f});
    auto* s = img->gameObject()->AddComponent<engine::Slider>();
    // Display only by default; a caller that wants a draggable slider has to turn this on.
    s->interactable = false;
    return s;
}

engine::InputField* Input(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                          const std::string& placeholder) {
    auto* img = Image(name, parent, pos, size, "", engine::colors::white);
    auto* f = img->gameObject()->AddComponent<engine::InputField>();
    f->placeholder = placeholder;
    return f;
}

engine::GameObject* RedPoint(const std::string& name, engine::GameObject* parent) {
    // Reads the parent's size once, so the parent must exist and be sized already, and a later
    // resize does not move the mark. For a 100 x 100 parent it sits at (40, 40) and its 24-wide
    // square sticks out 2 past the corner.
    glm::vec2 size = parent->transform().size;
    auto* red = Image(name, parent, {size.x / 2 - 10, size.y / 2 - 10}, {24, 24}, "ui_red_point");
    red->raycastTarget = false;
    red->gameObject()->SetActive(false);
    return red->gameObject();
}

engine::GameObject* ScrollList(const std::string& name, const std::string& contentName,
                               engine::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    auto* view = Node(name, parent, pos, size);
    // With the pivot at the top centre, pos is the middle of the list's top edge. That is why the
    // viewport image is shifted down by half the height to cover the same area.
    view->transform().pivot = {0.5f, 1.f};
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    // The viewport itself catches drags between the rows.
    Image("Viewport", view, {0, -size.y / 2}, size, "", engine::colors::clear);
    // Starts with no height, and nothing here makes it grow with its rows.
    auto* content = Node(contentName, view, {0, 0}, {size.x, 0});
    content->transform().pivot = {0.5f, 1.f};
    scroll->content = content;
    scroll->horizontal = false;
    scroll->vertical = true;
    // Returns the content, not the view, because rows have to be parented to it in order to
    // scroll.
    return content;
}

engine::Image* Backdrop(engine::GameObject* parent, float alpha) {
    // Takes the full screen size whatever the parent's size, centred on the parent's origin.
    return Image("Backdrop", parent, {0, 0}, kScreen, "", {0.f, 0.f, 0.f, alpha});
}

}  // namespace game::layout
