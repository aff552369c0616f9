/*
 * Plays one banner at a time through three timed phases: pop in, hold and leave. Show begins a
 * banner or puts it in line, Update counts the phase time and moves on through Leave to End, and
 * End hides the banner and begins the next one that still exists. The tweens only draw; _phase and
 * _time decide when a phase is over, so nothing moves on unless Update runs.
 */
#include "game/gameplay/battle/banner_queue.h"

#include <algorithm>

#include "engine/anim/tween.h"
#include "engine/core/time.h"
#include "engine/ui/widgets.h"

namespace game {

namespace {

// A group added here lets the pointer through, so the banner does not block what lies under it;
// one that was already there keeps its settings.
engine::CanvasGroup* FadeOf(engine::GameObject* obj) {
    auto* group = obj->GetComponent<engine::CanvasGroup>();
    if (group) return group;
    group = obj->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    return group;
}

void AtRest(engine::GameObject* banner) {
    // Tweens are stopped first, or they could go on writing over the scale and alpha set here.
    engine::Tweens::KillAll(banner);
    banner->transform().localScale = glm::vec3(1.f);
    FadeOf(banner)->alpha = 1.f;
}

}  // namespace

void BannerQueue::Show(engine::GameObject* banner) {
    if (!banner) return;
    engine::GameObject* current = _current.get();
    if (current == banner) {
        // Asked again while up: back in if it was leaving, and a full hold.
        if (_phase == Phase::Out) {
            engine::Tweens::Scale(banner, glm::vec3(1.f), InSeconds, engine::Ease::OutBack);
            engine::Tweens::Fade(FadeOf(banner), 1.f, InSeconds);
        }
        // A pop still under way is left alone, because its full hold comes next anyway.
        if (_phase != Phase::In) {
            _phase = Phase::Hold;
            _time = 0;
        }
        return;
    }
    if (!current) {
        Begin(banner);
        return;
    }
    for (auto& waiting : _waiting)
        if (waiting.get() == banner) return;
    _waiting.push_back(banner->ref());
}

void BannerQueue::Begin(engine::GameObject* banner) {
    _current = banner->ref();
    _phase = Phase::In;
    _time = 0;
    AtRest(banner);
    // The first frame it is shown already draws the start of the pop.
    banner->transform().localScale = glm::vec3(StartScale, StartScale, 1.f);
    engine::CanvasGroup* fade = FadeOf(banner);
    fade->alpha = 0.f;
    banner->SetActive(true);
    engine::Tweens::Scale(banner, glm::vec3(1.f), InSeconds, engine::Ease::OutBack);
    engine::Tweens::Fade(fade, 1.f, InSeconds * 0.6f);
}

void BannerQueue::Leave() {
    _phase = Phase::Out;
    _time = 0;
    engine::GameObject* banner = _current.get();
    engine::Tweens::Scale(banner, glm::vec3(LeaveScale, LeaveScale, 1.f), OutSeconds, engine::Ease::InQuad);
    engine::Tweens::Fade(FadeOf(banner), 0.f, OutSeconds, engine::Ease::InQuad);
}

void BannerQueue::End() {
    if (engine::GameObject* banner = _current.get()) {
        AtRest(banner);
        banner->SetActive(false);
    }
    _current.reset();
    // Banners destroyed while in line come back as null and are skipped.
    while (!_waiting.empty()) {
        engine::GameObject* next = _waiting.front().get();
        _waiting.pop_front();
        if (next) {
            Begin(next);
            return;
        }
    }
}

void BannerQueue::Clear() {
    // Emptied before End, which would otherwise begin the next banner.
    _waiting.clear();
    if (_current) End();
}

void BannerQueue::Update() {
    if (!_current) {
        if (!_waiting.empty()) End();  // a banner that went away leaves its turn to the next
        return;
    }
    _time += std::max(0.f, engine::Time::deltaTime);
    // The frame time is rounded; a phase of whole frames ends on its last frame.
    constexpr float slack = 1e-4f;
    // The hold limit is read anew each frame: a banner that joins 0.7 s into a hold makes the
    // current one leave at the next check, as 0.4 s have already passed.
    if (_phase == Phase::In && _time >= InSeconds - slack) {
        _phase = Phase::Hold;
        _time = 0;
    } else if (_phase == Phase::Hold && _time >= (_waiting.empty() ? HoldSeconds : ShortHoldSeconds) - slack) {
        Leave();
    } else if (_phase == Phase::Out && _time >= OutSeconds - slack) {
        End();
    }
}

}  // namespace game
