/*
 * Opens scene panels by name and moves between them by editing one stack of names and arguments. A
 * new panel hides the current one but leaves its entry on the stack; closing drops the top entry
 * and opens the next through the same path as a first opening. Panels the game asks for go through
 * a separate queue, retried at every Update.
 */
#include "game/ui/ui_manager.h"

#include "engine/sys/log.h"
#include "engine/ui/widgets.h"
#include "game/data/data_hooks.h"
#include "game/foundation/audio_manager.h"
#include "game/ui/panel_motion.h"
#include "game/ui/ui_hooks.h"

namespace game {

// Each search starts again from the front, so a marker that forms when its neighbours close up
// goes too: "(Clo(Clone)ne)" becomes "(Clone)" and then an empty string.
std::string WithoutClone(std::string name) {
    static const std::string clone = "(Clone)";
    for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone)) name.erase(at, clone.size());
    return name;
}

void UIManager::OnSingletonAwake() {
    // Both hooks look the manager up when called instead of capturing this, so without an instance
    // they answer an empty name or do nothing.
    DataHooks::CurrentUI = [] {
        auto* ui = Instance();
        return ui && ui->CurrentUI() ? ui->CurrentUI()->gameObject()->name() : std::string();
    };
    // What the player data opens is the game's own doing, never a tap.
    DataHooks::ShowUI = [](const std::string& name, const std::vector<std::any>& args) {
        if (auto* ui = Instance()) ui->ShowGameUI(name, args);
    };
    _uiDictionary.clear();
    _showingUI.clear();
    for (UIBase* ui : AllUI) {
        if (!ui) continue;
        ui->Init();
        const std::string& name = ui->gameObject()->name();
        // emplace keeps the first panel of a name; a later duplicate cannot be found by name,
        // though its Init has run.
        if (!_uiDictionary.emplace(name, ui).second)
            engine::Log::Error("duplicate panel name in the scene: " + name);
    }
    Traverse(gameObject(), [](engine::GameObject* o) {
        for (auto* button : o->GetComponents<engine::Button>())
            button->onClick.AddListener([] {
                if (auto* audio = AudioManager::Instance()) audio->Click();
            });
    });
    _inited = true;
}

UIBase* UIManager::Find(const std::string& uiName) const {
    auto it = _uiDictionary.find(uiName);
    return it == _uiDictionary.end() ? nullptr : it->second;
}

void UIManager::CloseAds() {
    if (UiHooks::CloseAds) UiHooks::CloseAds();
}

void UIManager::ShowUI(const std::string& uiName, const UIArgs& parms) {
    if (_currentUI) {
        // Asking for the panel already up changes nothing: the new arguments are dropped and
        // OnEnter does not run again.
        if (_currentUI->gameObject()->name() == uiName) return;
        CloseAds();
        PanelMotion::Leave(_currentUI);
        _currentUI->gameObject()->SetActive(false);
        _currentUI = nullptr;
    }
    UIBase* ui = Find(uiName);
    if (!ui) {
        engine::Log::ErrorFormat("ui not exist : {0}", uiName);
        return;
    }
    _currentUI = ui;
    _showingUI.push_back(UICache{uiName, parms});
    ui->transform().SetAsFirstSibling();
    ui->gameObject()->SetActive(true);
    PanelMotion::Enter(ui);
    ui->OnEnter(parms);
    ui->OnAfterShow();
}

void UIManager::ShowGameUI(const std::string& uiName, const UIArgs& parms) {
    _heldUI.push_back(UICache{uiName, parms});
    OpenHeld();
}

void UIManager::OpenHeld() {
    while (!_heldUI.empty() && !(HoldGamePanels && HoldGamePanels())) {
        // Taken off the queue before it opens, since the panel's OnEnter may call ShowGameUI and
        // change the queue. With two waiting, the first becomes current and the second is then
        // dropped.
        UICache next = std::move(_heldUI.front());
        _heldUI.erase(_heldUI.begin());
        if (_currentUI) {
            engine::Log::Info("panel " + next._uiName + " not opened over " + _currentUI->gameObject()->name());
            continue;
        }
        _gameUI = next._uiName;
        ShowUI(next._uiName, next._objs);
    }
}

bool UIManager::GamePanelUp() const {
    if (!_heldUI.empty()) return true;
    if (_gameUI.empty()) return false;
    for (const UICache& shown : _showingUI)
        if (shown._uiName == _gameUI) return true;
    return false;
}

void UIManager::Update() {
    OpenHeld();
    // Forgets the name once it has left the stack, so that the same panel opened later by the
    // player does not count as the game's.
    if (!_gameUI.empty() && !GamePanelUp()) _gameUI.clear();
}

void UIManager::CloseUI(const std::function<void()>& onFinished) {
    if (_currentUI) {
        CloseAds();
        PanelMotion::Leave(_currentUI);
        _currentUI->gameObject()->SetActive(false);
        _currentUI->transform().SetAsLastSibling();
        _currentUI = nullptr;
        if (!_showingUI.empty()) _showingUI.pop_back();
    } else {
        engine::Log::Error("no ui showing");
    }
    if (onFinished) onFinished();
    if (!_showingUI.empty()) {
        // The entry comes off first because ShowUI pushes its own. With A under B, closing B
        // leaves A's entry, which is popped and pushed again, and A's OnEnter runs anew with its
        // saved arguments.
        UICache top = std::move(_showingUI.back());
        _showingUI.pop_back();
        ShowUI(top._uiName, top._objs);
    }
}

// Hides every stacked panel without reopening any. Panels waiting in _heldUI are left there and
// can still open at the next Update.
void UIManager::ReturnHome() {
    PanelMotion::Leave(_currentUI);
    while (!_showingUI.empty()) {
        UICache top = std::move(_showingUI.back());
        _showingUI.pop_back();
        if (UIBase* ui = Find(top._uiName)) {
            ui->gameObject()->SetActive(false);
            ui->transform().SetAsLastSibling();
        }
    }
    CloseAds();
    _currentUI = nullptr;
}

void UIManager::Traverse(engine::GameObject* root, const std::function<void(engine::GameObject*)>& onTraverse) {
    if (!root) return;
    onTraverse(root);
    auto children = root->children();
    for (auto& child : children) Traverse(child.get(), onTraverse);
}

void UIManager::AddEventButton(engine::GameObject* root, const std::string& viewName) {
    Traverse(root, [&](engine::GameObject* o) {
        auto* button = o->GetComponent<engine::Button>();
        if (!button) return;
        engine::Ref<engine::GameObject> self = o->ref();
        std::string view = viewName;
        // The listener outlives this call, so it holds its own copy of the view name. The hook is
        // read at the click, so a handler installed after the wiring is still used.
        button->onClick.AddListener([self, view] {
            engine::GameObject* obj = self.get();
            if (obj && UiHooks::UIEvent) UiHooks::UIEvent(WithoutClone(view), WithoutClone(obj->name()));
        });
    });
}

}  // namespace game
