#pragma once
// What the research, technology and skill-study panels share: a tall framed
// window with a scrolling list of rows, rows that look alike (a parchment
// background, left-aligned texts, a price button), and the rows made from a
// template one below the other.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/ui/ui_base.h"

namespace game::listpanel {

inline constexpr glm::vec2 kWindow{660, 900};
inline constexpr float kRowWidth = 600.f;
inline constexpr engine::Color kBrown{0.45f, 0.3f, 0.18f, 1.f};

struct Frame {
    engine::GameObject* window = nullptr;
    engine::Button* close = nullptr;
    engine::GameObject* content = nullptr;  // the rows' parent inside the scrolling list
    engine::ScrollRect* scroll = nullptr;
    engine::Text* footer = nullptr;  // a line under the list ("FooterName" empty: none)
};

// The window titled title on panel, its list "Scroll" of listHeight whose
// content is named contentName, and a footer label.
Frame Build(engine::GameObject* panel, const std::string& title, const std::string& contentName,
            float listHeight, const std::string& footerName);

// A row of that height: its background.
void RowBackground(engine::GameObject& root, float height);
engine::Text* LeftLabel(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                        glm::vec2 size, int fontSize, engine::Color color = engine::colors::black);
// A button on the row's right with a currency icon and a price text on it.
struct PriceButton {
    engine::Button* button = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* price = nullptr;
};
PriceButton Price(engine::GameObject& root, const std::string& name, const std::string& sprite,
                  const std::string& iconName, const std::string& icon, const std::string& priceName,
                  engine::Color priceColor);

// count rows from the template under content, named prefix + 1..count, one
// below the other at rowHeight; the content grows to hold them.
template <class Row>
std::vector<Row*> MakeRows(const engine::Template& tpl, engine::GameObject* content, size_t count,
                           const std::string& prefix, float rowHeight) {
    std::vector<Row*> rows;
    if (!content || !tpl.build) return rows;
    for (size_t i = 1; i <= count; ++i) {
        engine::GameObject* row = engine::World::Instantiate(tpl, content);
        row->SetName(prefix + std::to_string(i));
        row->transform().localPosition = {0.f, -rowHeight * (static_cast<float>(i) - 0.5f), 0.f};
        row->SetActive(true);
        if (auto* item = row->GetComponent<Row>()) rows.push_back(item);
    }
    content->transform().size.y = rowHeight * static_cast<float>(count);
    return rows;
}

// Shows or hides an object or a component's object; nothing for nullptr.
void SetShown(engine::GameObject* obj, bool on);
void SetShown(engine::Component* c, bool on);

}  // namespace game::listpanel
