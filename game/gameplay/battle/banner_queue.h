#pragma once
// The banners over the battle field (level won, level lost, the boss
// warning): one at a time, each on its plate. A banner pops in, holds, and
// leaves by itself; one asked for while another shows waits until that one
// has left, which then holds no longer than ShortHoldSeconds, so that news
// is never long behind. Asked for again while it shows, a banner holds again.
#include <deque>

#include "engine/core/object.h"

namespace game {

class BannerQueue : public engine::Component {
public:
    static constexpr float InSeconds = 0.25f;
    static constexpr float HoldSeconds = 1.1f;
    static constexpr float ShortHoldSeconds = 0.4f;  // while another waits
    static constexpr float OutSeconds = 0.25f;
    static constexpr float TotalSeconds = InSeconds + HoldSeconds + OutSeconds;
    static constexpr float StartScale = 0.6f;
    static constexpr float LeaveScale = 1.15f;

    // Shows the banner now when none is up, else after the ones before it.
    void Show(engine::GameObject* banner);
    // Hides every banner at once and forgets the waiting ones.
    void Clear();

    engine::GameObject* Current() const { return _current.get(); }
    size_t Waiting() const { return _waiting.size(); }

    void Update() override;

private:
    enum class Phase { In, Hold, Out };
    void Begin(engine::GameObject* banner);
    void Leave();
    void End();

    engine::Ref<engine::GameObject> _current;
    std::deque<engine::Ref<engine::GameObject>> _waiting;
    Phase _phase = Phase::In;
    float _time = 0;
};

}  // namespace game
