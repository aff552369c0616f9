/*
 * Keeps widget state in step with pointer events and with calls from scripts. Buttons, toggles,
 * sliders and input fields check IsInteractable on pointer input, and the value widgets then go
 * through their public setters. A change event fires after the new value is stored, so listeners
 * can read it back. ScrollRect holds no offset of its own: the content's localPosition is the
 * scroll state, and the normalized positions are worked out from it or written into it.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/ui/event_system.h"

namespace engine {

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    // The others in the group go off first, so their listeners hear false before this toggle's
    // hear true, and isOn() here is still false meanwhile. The nested calls pass false and skip
    // this block, so they go no deeper.
    if (on && group && group->gameObject()) {
        for (auto* t : group->gameObject()->GetComponentsInChildren<Toggle>(true))
            if (t != this && t->group == group && t->isOn_) t->SetIsOn(false);
    }
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // A click cannot switch off the group's active toggle unless allowSwitchOff is set.
    // SetIsOn(false) from code is not held to this.
    if (isOn_ && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- Slider

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs its lower bound first, so the bounds are sorted to let minValue lie above
    // maxValue for a reversed slider.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value_ = v;
}

void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    // The stored value is compared, not v: with wholeNumbers, a move from 2 to 2.3 rounds back to
    // 2 and notifies nobody.
    if (value_ != old) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetFromPointer(glm::vec2 world) {
    if (!IsInteractable()) return;
    auto r = transform().WorldRect();
    float w = r.max.x - r.min.x;
    if (w <= 0) return;
    // On a rectangle from x -100 to 100, a press at 50 gives t = 0.75, which is 7.5 on a 0 to 10
    // slider. A drag past either edge holds the end value.
    float t = std::clamp((world.x - r.min.x) / w, 0.f, 1.f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& e) { SetFromPointer(e.position); }
void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e.position); }

// ---------------------------------------------------------------- InputField

namespace {
bool Allowed(InputField::ContentType type, const std::string& cp, bool first) {
    // More than one byte means a character outside ASCII, which only Standard and Name accept.
    if (cp.size() != 1) return type == InputField::ContentType::Standard || type == InputField::ContentType::Name;
    char c = cp[0];
    switch (type) {
        case InputField::ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (first && c == '-');
        case InputField::ContentType::Alphanumeric: return std::isalnum(static_cast<unsigned char>(c)) != 0;
        default: return c >= 0x20 && c != 0x7f;
    }
}
}  // namespace

// Rebuilds the text one UTF-8 character at a time, reading each length from the lead byte.
// Rejected characters do not use up the limit: "a-b1" as Alphanumeric with a limit of 3 becomes
// "ab1".
void InputField::SetText(const std::string& t) {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < t.size();) {
        size_t len = 1;
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        std::string cp = t.substr(i, len);
        i += len;
        if (characterLimit > 0 && static_cast<int>(count) >= characterLimit) break;
        if (!Allowed(contentType, cp, out.empty())) continue;
        out += cp;
        ++count;
    }
    if (out == text_) return;
    text_ = out;
    onValueChanged.Invoke(text_);
}

void InputField::Type(const std::string& utf8) {
    if (!IsInteractable()) return;
    // The whole text is filtered again, so the limit covers old and new characters together and a
    // minus sign typed after a digit is dropped from a number.
    SetText(text_ + utf8);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a two-byte letter is erased whole.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) EventSystem::Focus(this);
}

bool InputField::focused() const { return EventSystem::focusedField() == this; }

// ---------------------------------------------------------------- ScrollRect
// The content is a child whose top edge starts at the viewport's top edge; its
// size (transform().size) decides how far it scrolls.

namespace {
float Range(float content, float view) { return std::max(0.f, content - view); }
}  // namespace

float ScrollRect::verticalNormalizedPosition() const {
    if (!content) return 1.f;
    float range = Range(content->transform().size.y, transform().size.y);
    if (range <= 0) return 1.f;
    float offset = content->transform().localPosition.y;
    // With y up, scrolling down raises the content. Content 1000 high in a view of 400 has a range
    // of 600, so y = 150 gives 0.75.
    return 1.f - std::clamp(offset / range, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    if (!content) return;
    float range = Range(content->transform().size.y, transform().size.y);
    content->transform().localPosition.y = (1.f - std::clamp(v, 0.f, 1.f)) * range;
}

float ScrollRect::horizontalNormalizedPosition() const {
    if (!content) return 0.f;
    float range = Range(content->transform().size.x, transform().size.x);
    if (range <= 0) return 0.f;
    // Scrolling right moves the content left, so x runs from 0 down to -range and the sign is
    // flipped.
    return std::clamp(-content->transform().localPosition.x / range, 0.f, 1.f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    if (!content) return;
    float range = Range(content->transform().size.x, transform().size.x);
    content->transform().localPosition.x = -std::clamp(v, 0.f, 1.f) * range;
}

void ScrollRect::OnBeginDrag(PointerEventData&) {}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!content) return;
    if (vertical) content->transform().localPosition.y += e.delta.y;
    if (horizontal) content->transform().localPosition.x += e.delta.x;
    Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) { Clamp(); }

void ScrollRect::Clamp() {
    auto& t = content->transform();
    float vr = Range(t.size.y, transform().size.y);
    float hr = Range(t.size.x, transform().size.x);
    t.localPosition.y = std::clamp(t.localPosition.y, 0.f, vr);
    t.localPosition.x = std::clamp(t.localPosition.x, -hr, 0.f);
}

}  // namespace engine
