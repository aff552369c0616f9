#pragma once
// Listener lists for widget events (clicks, value changes).
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) {
        // Listeners may add or remove listeners; call a copy.
        auto copy = listeners_;
        for (auto& l : copy)
            if (l) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
