#pragma once
// The panel manager: shows pre-built panels one at a time by name and keeps a
// stack of those opened on top of one another, with their arguments, so that
// closing a panel brings back the one beneath it.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/foundation/singleton_behaviour.h"
#include "game/ui/ui_base.h"

namespace game {

class MainPage;

struct UICache {
    std::string _uiName;
    UIArgs _objs;
};

class UIManager : public SingletonBehaviour<UIManager> {
public:
    MainPage* MainView = nullptr;
    std::vector<UIBase*> AllUI;

    bool Inited() const { return _inited; }
    UIBase* CurrentUI() const { return _currentUI; }
    bool ShowingUI() const { return !_showingUI.empty(); }
    size_t StackDepth() const { return _showingUI.size(); }
    UIBase* Find(const std::string& uiName) const;

    void ShowUI(const std::string& uiName, const UIArgs& parms = {});
    // A panel the game opens by itself (a won level's red packet), not the
    // player: it waits while HoldGamePanels answers true (a moment of the
    // battle plays), then opens, unless the player has opened a panel in the
    // meantime, over which it is dropped as it would have been had that one
    // been open when it was asked for.
    void ShowGameUI(const std::string& uiName, const UIArgs& parms = {});
    std::function<bool()> HoldGamePanels;
    size_t HeldPanels() const { return _heldUI.size(); }
    // A panel the game opened by itself is waiting or still open (anywhere in the stack).
    bool GamePanelUp() const;
    void CloseUI(const std::function<void()>& onFinished = nullptr);
    void ReturnHome();

    // Calls onTraverse for root and then every object below it, parent first.
    static void Traverse(engine::GameObject* root, const std::function<void(engine::GameObject*)>& onTraverse);
    // Every button at or below root reports its clicks to the host as
    // ("uiEvent", viewName, button name), "(Clone)" removed from both.
    static void AddEventButton(engine::GameObject* root, const std::string& viewName);

    void Update() override;

protected:
    void OnSingletonAwake() override;

private:
    void CloseAds();
    void OpenHeld();
    std::vector<UICache> _heldUI;
    std::string _gameUI;  // the last panel the game opened by itself
    bool _inited = false;
    UIBase* _currentUI = nullptr;
    std::unordered_map<std::string, UIBase*> _uiDictionary;
    std::vector<UICache> _showingUI;
};

// "(Clone)" removed everywhere in name.
std::string WithoutClone(std::string name);

}  // namespace game
