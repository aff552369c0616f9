/*
 * Tweens the written number from the one on display to a new target, recording each step in
 * shown_.
 */
#include "engine/anim/number_roll.h"

#include <cmath>

#include "engine/ui/widgets.h"

namespace engine {

void NumberRoll::Write(int64_t value) {
    shown_ = value;
    if (!text) text = gameObject()->GetComponent<Text>();
    if (text) text->text = format ? format(value) : std::to_string(value);
}

void NumberRoll::Show(int64_t value) {
    if (started_ && value == target_) return;
    target_ = value;
    if (!started_) {
        started_ = true;
        Write(value);
        return;
    }
    // The new roll starts from shown_, not from the old target: a roll from 0 to 100 redirected to
    // 10 at 40 runs from 40 to 10.
    Tweens::Kill(tween_);
    auto self = ref<NumberRoll>();
    tween_ = Tweens::Number(gameObject(), static_cast<double>(shown_), static_cast<double>(value), Seconds,
                            [self](double v) {
                                if (NumberRoll* roll = self.get()) roll->Write(std::llround(v));
                            })
                 .id();
}

}  // namespace engine
