#pragma once
// The floating one-line tip: shown at a position, it waits half a second, then
// rises and fades out over ShowTime seconds.
#include <glm/glm.hpp>
#include <string>

#include "engine/sys/format.h"
#include "engine/ui/widgets.h"
#include "game/foundation/singleton_behaviour.h"
#include "game/ui/ui_base.h"

namespace game {

class TipsView : public SingletonBehaviour<TipsView> {
public:
    engine::Text* TipsText = nullptr;
    engine::Image* Bg = nullptr;
    float ShowTime = 1.5f;

    void Show(const std::string& tips);
    void Show(const std::string& tips, glm::vec3 localPosition);
    void Show(const std::string& tips, glm::vec3 localPosition, engine::Color color);
    void ShowByKey(const std::string& key, const std::vector<engine::FormatArg>& pars = {});
    // The tip above the window of the panel shown (high over the battle field
    // when none is), so that it covers neither the popup's words nor its buttons;
    // below the window when there is no room above it. It rises only as far as
    // it stays clear of the window.
    void ShowClearOfPanel(const std::string& tips);
    struct Spot {
        glm::vec3 at{0.f};
        float rise = 0.f;
    };
    static Spot SpotClearOfPanel();
    static glm::vec3 ClearOfPanel() { return SpotClearOfPanel().at; }

    bool showing() const { return _showing; }
    float distance() const { return _distance; }

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine TipSequence();
    glm::vec3 _localPosition{0.f};
    bool _showing = false;
    static constexpr float kRise = 120.f;
    float _distance = kRise;
    engine::RoutineId _sequence;
};

// "ui_tipsView": a confirmation text with a feed ad below it; the close button
// appears only once the feed ad's delay has passed.
class TipsPage : public UIBase {
public:
    engine::Button* SureBtn = nullptr;
    engine::Button* CloseBtn = nullptr;
    engine::Text* DesLabel = nullptr;
    void Init() override;
    void OnEnter(const UIArgs& args) override;
};

// The full-screen input blocker shown while a video or a withdrawal is pending.
class Mask : public SingletonBehaviour<Mask> {
public:
    engine::GameObject* MaskImage = nullptr;
    void ShowMask();
    void HideMask();
    bool Showing() const;

protected:
    void OnSingletonAwake() override;
};

// A life bar: its width runs from Min (empty) to Max (full).
class TopBar : public engine::Component {
public:
    engine::GameObject* LifeBar = nullptr;
    float Max = 100.f;
    float Min = 0.f;
    void SetLife(float life);
};

// Keeps its own height at half its parent's height plus ExtraHeight.
class UIResize : public engine::Component {
public:
    float ExtraHeight = 0.f;
    void Awake() override;
    void Update() override;

private:
    engine::Transform* _transform = nullptr;
    engine::Transform* _parent = nullptr;
};

}  // namespace game
