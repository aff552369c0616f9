#pragma once
// A counter that rolls to its new value: the text beside it counts up (or
// down) from the number shown to the new one instead of jumping. The first
// value is shown at once.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/anim/tween.h"
#include "engine/core/object.h"

namespace engine {

class Text;

class NumberRoll : public Component {
public:
    static constexpr float Seconds = 0.45f;

    Text* text = nullptr;                        // what shows the number (default: the object's own)
    std::function<std::string(int64_t)> format;  // empty: the plain decimal number

    // Rolls to value; nothing new happens while it already heads there.
    void Show(int64_t value);
    int64_t target() const { return target_; }
    int64_t shown() const { return shown_; }
    bool rolling() const { return Tweens::Running(tween_); }

private:
    void Write(int64_t value);

    bool started_ = false;
    int64_t target_ = 0;
    int64_t shown_ = 0;
    TweenId tween_;
};

}  // namespace engine
