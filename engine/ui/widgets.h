#pragma once
// UI widgets: the state the game reads and writes, drawn by the render layer.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/pointer.h"

namespace engine {

using Color = glm::vec4;
namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
}  // namespace colors

// Anything drawn; a raycast target catches the pointer.
class Graphic : public Component {
public:
    Graphic() : Component(RaycastRole::Graphic) {}
    Color color = colors::white;
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::string sprite;  // sprite name in an atlas; empty draws a plain rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.f;
    bool gray = false;  // drawn greyscale (the grey-out material)
    bool preserveAspect = false;
};

class Text : public Graphic {
public:
    enum class Align { Left, Center, Right };
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 28;
    Align alignment = Align::Center;
    bool bold = false;
    // An ink drawn round the letters (alpha 0: none), so that a text reads on any background.
    Color outline = colors::clear;
};

class Selectable : public Component {
public:
    bool interactable = true;
    // Drawn with the disabled look while it still takes taps, so that a tap on
    // something the player cannot use now can say why.
    bool unusable = false;
    // Interactable and not inside a disabled group.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Shown as disabled: not interactable, or unusable.
    bool LooksDisabled() const { return !interactable || unusable; }
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);                // notifies listeners when it changes
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void OnPointerClick(PointerEventData& e) override;
    class ToggleGroup* group = nullptr;

private:
    bool isOn_ = false;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
};

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    float value() const { return value_; }
    void SetValue(float v);  // clamps (and rounds for whole numbers), notifies on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void SetFromPointer(glm::vec2 world);
    float value_ = 0.f;
};

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric, Name };
    std::string placeholder;
    int characterLimit = 0;  // 0 = none; counted in characters (UTF-8 code points)
    ContentType contentType = ContentType::Standard;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    const std::string& text() const { return text_; }
    void SetText(const std::string& t);  // applies the limit and content type
    // Keyboard input while focused.
    void Type(const std::string& utf8);
    void Backspace();
    void OnPointerClick(PointerEventData& e) override;
    bool focused() const;

private:
    std::string text_;
};

// Scrolls its content object by dragging; positions are normalized 0..1
// (vertical 1 = top, as the platform counts).
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    GameObject* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    void Clamp();
};

// Children outside this object's rectangle are neither drawn nor hit.
class RectMask : public Component {
public:
    RectMask() : Component(RaycastRole::Mask) {}
};

// Makes a whole subtree transparent to the pointer or non-interactable.
class CanvasGroup : public Component {
public:
    CanvasGroup() : Component(RaycastRole::Group) {}
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
