#pragma once
// The base at the end of the road, the thing the heroes defend: it breathes
// gently while the level goes on and shakes, flashing red, when an enemy
// walks into it. Only a picture; the rules of a loss are the battle manager's.
#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace game {

class BattleBase : public engine::Component {
public:
    static constexpr float BreathSeconds = 2.4f;
    static constexpr float Breath = 0.03f;
    static constexpr float HitSeconds = 0.5f;

    engine::Image* Picture = nullptr;

    // An enemy reached it.
    void Hit();
    bool Shaking() const { return _shake > 0.f; }

    void Update() override;

private:
    float _time = 0;
    float _shake = 0;  // seconds of shaking left
    glm::vec3 _rest{0.f};
    bool _placed = false;
};

}  // namespace game
