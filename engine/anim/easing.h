#pragma once
// Easing curves: progress t in [0, 1] to eased progress. Every curve starts at
// 0 and ends at exactly 1; the Back and Elastic curves overshoot on the way.
#include <array>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
};

inline constexpr std::array<Ease, 11> kAllEases{
    Ease::Linear,  Ease::InQuad,     Ease::OutQuad,  Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic,
    Ease::InOutCubic, Ease::InBack, Ease::OutBack, Ease::OutElastic, Ease::OutBounce,
};

// t is clamped to [0, 1]; Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1 exactly.
float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);

}  // namespace engine
