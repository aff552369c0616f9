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
    void CloseUI(const std::function<void()>& onFinished = nullptr);
    void ReturnHome();

    // Calls onTraverse for root and then every object below it, parent first.
    static void Traverse(engine::GameObject* root, const std::function<void(engine::GameObject*)>& onTraverse);
    // Every button at or below root reports its clicks to the host as
    // ("uiEvent", viewName, button name), "(Clone)" removed from both.
    static void AddEventButton(engine::GameObject* root, const std::string& viewName);

protected:
    void OnSingletonAwake() override;

private:
    void CloseAds();
    bool _inited = false;
    UIBase* _currentUI = nullptr;
    std::unordered_map<std::string, UIBase*> _uiDictionary;
    std::vector<UICache> _showingUI;
};

// "(Clone)" removed everywhere in name.
std::string WithoutClone(std::string name);

}  // namespace game
