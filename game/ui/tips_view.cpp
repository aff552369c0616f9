/*
 * Shows short floating messages and holds the behaviour of the tips page, a mask image, a life bar
 * and a resizer. Every tip ends in the Show overload that takes a colour, which stores text,
 * colour and position and starts a routine that holds the tip, then raises and fades it. _showing
 * and _sequence let a new tip cut off the old one, and _distance carries the height of the rise to
 * the routine. With a panel open, a spot clear of its window is worked out first.
 */
#include "game/ui/tips_view.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/data/data_hooks.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/ui_manager.h"
#include "game/foundation/audio_manager.h"

namespace game {

namespace {
void Place(engine::Component* c, glm::vec3 p) {
    if (c) c->transform().localPosition = p;
}
void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
}  // namespace

// ---------------------------------------------------------------- TipsView

TipsView::Spot TipsView::SpotClearOfPanel() {
    // Over the field or a windowless panel: low enough that the full rise ends
    // below the hub's top bar.
    constexpr float kHighest = 400.f, kAboveWindow = 50.f, kLowest = -400.f;
    // The top of the screen less the hub's top bar, and half a tip's height.
    constexpr float kTop = 600.f, kHalfTip = 35.f;
    auto* ui = UIManager::Instance();
    UIBase* panel = ui ? ui->CurrentUI() : nullptr;
    if (!panel) return {{0.f, kHighest, 0.f}, kRise};
    engine::GameObject* window = panel->gameObject()->transform().Find("Window");
    const engine::Transform& t = window ? window->transform() : panel->transform();
    // The window at rest: a pop in progress does not move the tip.
    float top = t.localPosition.y + t.size.y * (1.f - t.pivot.y);
    float bottom = t.localPosition.y - t.size.y * t.pivot.y;
    // The window's position is relative to the panel, so the panel's own offset is added.
    if (window) {
        top += panel->transform().position().y;
        bottom += panel->transform().position().y;
    }
    float above = top + kAboveWindow;
    if (!window) return {{0.f, std::clamp(above, kLowest, kHighest), 0.f}, kRise};
    if (above + kHalfTip <= kTop) {
        float y = std::max(above, kLowest);
        // A centred window 600 high has its top at 300, so the tip starts at 350 and may rise at
        // most 600 - 35 - 350 = 215, less if kRise is smaller.
        return {{0.f, y, 0.f}, std::clamp(kTop - kHalfTip - y, 0.f, kRise)};
    }
    // No room above a tall window: under it, staying where it shows.
    return {{0.f, std::max(bottom - kAboveWindow, -640.f + kHalfTip), 0.f}, 0.f};
}

void TipsView::ShowClearOfPanel(const std::string& tips) {
    Spot place = SpotClearOfPanel();
    Show(tips, place.at, TipsText ? TipsText->color : engine::colors::black);
    // Set after Show, which resets _distance to kRise. The routine reads it only after its
    // half-second hold, so the shorter rise still takes effect.
    _distance = place.rise;
}

void TipsView::OnSingletonAwake() {
    _showing = false;
    // Looks up the instance on each call, so the hook does nothing when there is no tip view.
    DataHooks::ShowTipByKey = [](const std::string& key) {
        if (auto* tips = Instance()) tips->ShowByKey(key);
    };
}

void TipsView::OnSingletonDestroy() { StopRoutine(_sequence); }

void TipsView::Show(const std::string& tips) {
    auto* ui = UIManager::Instance();
    if (ui && ui->CurrentUI()) {
        ShowClearOfPanel(tips);
        return;
    }
    Show(tips, glm::vec3(0.f), TipsText ? TipsText->color : engine::colors::black);
}

void TipsView::Show(const std::string& tips, glm::vec3 localPosition) {
    Show(tips, localPosition, engine::colors::black);
}

void TipsView::Show(const std::string& tips, glm::vec3 localPosition, engine::Color color) {
    _distance = kRise;
    // A tip is mostly a refusal (not enough money, not yet, a video that failed): it sounds as one.
    if (AudioManager* audio = AudioManager::Instance()) audio->Fail();
    if (_showing) {
        // A stopped routine never reaches its own clean-up, so both parts are hidden here.
        SetActive(Bg, false);
        SetActive(TipsText, false);
        StopRoutine(_sequence);
        // The colour may have been copied from a label halfway through its fade, so full opacity
        // is restored.
        color.a = 1.f;
    }
    if (TipsText) {
        TipsText->text = tips;
        TipsText->color = color;
    }
    _localPosition = localPosition;
    // On an inactive object no routine starts, though the text, colour and position are already
    // stored.
    if (!gameObject()->activeInHierarchy()) return;
    _sequence = StartRoutine(TipSequence());
}

void TipsView::ShowByKey(const std::string& key, const std::vector<engine::FormatArg>& pars) {
    auto* loc = LocalizationManager::Instance();
    Show(loc ? loc->GetStringFormat(key, pars) : key);
}

engine::Routine TipsView::TipSequence() {
    _showing = true;
    Place(TipsText, _localPosition);
    Place(Bg, _localPosition);
    SetActive(Bg, true);
    SetActive(TipsText, true);
    if (Bg) Bg->color = engine::colors::white;
    co_await engine::WaitSeconds(0.5f);
    double start = engine::Time::time;
    engine::Color textColor = TipsText ? TipsText->color : engine::colors::black;
    engine::Color bgColor = Bg ? Bg->color : engine::colors::white;
    float y0 = _localPosition.y;
    for (;;) {
        float elapsed = static_cast<float>(engine::Time::time - start);
        if (elapsed >= ShowTime) break;
        // With half of ShowTime gone, the tip has risen by half of _distance and its alpha is 0.5.
        float t = ShowTime > 0 ? elapsed / ShowTime : 1.f;
        float y = y0 + (_distance)*t;
        float alpha = 1.f - t;
        if (TipsText) {
            TipsText->transform().localPosition.y = y;
            TipsText->color = engine::Color(glm::vec3(textColor), alpha);
        }
        if (Bg) {
            Bg->transform().localPosition.y = y;
            Bg->color = engine::Color(glm::vec3(bgColor), alpha);
        }
        co_await engine::NextFrame();
    }
    // Show reads this colour for the next tip, so the faded alpha must not stay behind.
    if (TipsText) TipsText->color.a = 1.f;
    SetActive(TipsText, false);
    SetActive(Bg, false);
    Place(TipsText, glm::vec3(0.f));
    Place(Bg, glm::vec3(0.f));
    _showing = false;
}

// ---------------------------------------------------------------- TipsPage

void TipsPage::Init() {
    auto close = [] {
        if (auto* ui = UIManager::Instance()) ui->CloseUI();
    };
    if (SureBtn) SureBtn->onClick.AddListener(close);
    if (CloseBtn) CloseBtn->onClick.AddListener(close);
}

void TipsPage::OnEnter(const UIArgs& args) {
    if (DesLabel) DesLabel->text = UIArg<std::string>(args, 0);
    if (!UiHooks::PlayFeedAd) return;
    // The callbacks may run after the page is gone, so they hold a Ref and check it instead of
    // capturing this.
    engine::Ref<TipsPage> self = ref<TipsPage>();
    // The first callback greys SureBtn and hides CloseBtn, the second restores both; in between,
    // neither button closes the page.
    UiHooks::PlayFeedAd(
        [self] {
            TipsPage* p = self.get();
            if (!p) return;
            if (p->SureBtn) AtlasManager::SetButtonEnable(p->SureBtn, false);
            if (p->CloseBtn) p->CloseBtn->gameObject()->SetActive(false);
        },
        [self] {
            TipsPage* p = self.get();
            if (!p) return;
            if (p->SureBtn) AtlasManager::SetButtonEnable(p->SureBtn, true);
            if (p->CloseBtn) p->CloseBtn->gameObject()->SetActive(true);
        });
}

// ---------------------------------------------------------------- Mask

void Mask::OnSingletonAwake() {
    if (MaskImage) MaskImage->SetActive(false);
}
void Mask::ShowMask() {
    if (MaskImage) MaskImage->SetActive(true);
}
void Mask::HideMask() {
    if (MaskImage) MaskImage->SetActive(false);
}
bool Mask::Showing() const { return MaskImage && MaskImage->activeSelf(); }

// ---------------------------------------------------------------- TopBar, UIResize

void TopBar::SetLife(float life) {
    if (!LifeBar) return;
    // With Min 20 and Max 220, a life of 0.5 gives a width of 120. Values outside 0 to 1 stop at
    // the ends, so an empty bar is still Min wide.
    LifeBar->transform().size.x = Min + (Max - Min) * std::clamp(life, 0.f, 1.f);
}

void UIResize::Awake() {
    // Both are kept from Awake, so a later change of parent is not followed.
    _transform = &transform();
    _parent = transform().parent();
}

void UIResize::Update() {
    if (_transform && _parent) _transform->size.y = _parent->size.y * 0.5f + ExtraHeight;
}

}  // namespace game
