#pragma once
// Tweens: a value moved from where it is to where it should be over a time,
// along an easing curve. Position, scale, alpha and colour of scene objects,
// and plain numbers (counters) handed to a callback. Tweens advance on game
// time at the start of every frame (Engine::Install hooks Tweens::Step in),
// so a headless run, a screenshot and a test see the same frames as the
// window; a tween on unscaled time keeps running while the game is paused.
//
//     Tweens::Scale(panel, glm::vec3(1.f), 0.2f, Ease::OutBack);
//     Tweens::Fade(image, 0.f, 0.3f).SetDelay(1.f).OnComplete([obj] { obj->SetActive(false); });
//
// A tween whose object is destroyed is dropped without completing. A new
// tween of the position, scale, alpha or colour of a target replaces one of
// the same property that is still running there. Tweens run whether or not
// their object is shown; the start value is read when the tween begins (after
// its delay), and at the end the target holds exactly the end value.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/anim/easing.h"
#include "engine/core/object.h"

namespace engine {

class Graphic;
class CanvasGroup;

struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

namespace detail {
struct TweenEntry;
}

// Settings of a tween just made; they take effect from its first step.
class TweenHandle {
public:
    explicit TweenHandle(std::shared_ptr<detail::TweenEntry> e) : e_(std::move(e)) {}
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // Advance by real time instead of game time.
    TweenHandle& SetUnscaled(bool on = true);
    // Runs once when the tween reaches its end (or is killed with complete).
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenId id() const;

private:
    std::shared_ptr<detail::TweenEntry> e_;
};

class Tweens {
public:
    // Local position and local scale of the object.
    static TweenHandle Move(GameObject* obj, glm::vec3 to, float duration, Ease ease = Ease::OutQuad);
    static TweenHandle Scale(GameObject* obj, glm::vec3 to, float duration, Ease ease = Ease::OutQuad);
    // Alpha of a graphic's colour, or of a group (which fades its whole subtree).
    static TweenHandle Fade(Graphic* graphic, float alpha, float duration, Ease ease = Ease::OutQuad);
    static TweenHandle Fade(CanvasGroup* group, float alpha, float duration, Ease ease = Ease::OutQuad);
    // The graphic's whole colour.
    static TweenHandle Tint(Graphic* graphic, glm::vec4 to, float duration, Ease ease = Ease::OutQuad);
    // A number from one value to another, handed to onValue at every step
    // (the last call gets exactly to). Lives as long as owner.
    static TweenHandle Number(GameObject* owner, double from, double to, float duration,
                              std::function<void(double)> onValue, Ease ease = Ease::OutCubic);
    // Anything else: apply gets the eased progress (0 to 1, overshooting for
    // the Back and Elastic curves) at every step.
    static TweenHandle Run(GameObject* owner, float duration, std::function<void(float)> apply,
                           Ease ease = Ease::Linear);

    // Stops a tween; with complete, its end value is set and its completion runs.
    static void Kill(TweenId id, bool complete = false);
    // Stops every tween of that object (and of its components).
    static void KillAll(const GameObject* owner, bool complete = false);
    static bool Running(TweenId id);
    static bool Running(const GameObject* owner);
    static size_t ActiveCount();

    // Advances every tween by one frame's game time (dt) or real time.
    static void Step(float dt, float unscaledDt);
    // Forgets every tween without completing it (a new world).
    static void Clear();
};

}  // namespace engine
