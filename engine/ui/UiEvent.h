#pragma once
// A list of listeners invoked in the order they were added. Listeners may add listeners or remove
// them all while the event runs: additions run from the next invoke on, removals take effect at once.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void addListener(Listener listener) {
        if (!listener) return;
        if (depth_ > 0)
            pending_.push_back(std::move(listener));
        else
            listeners_.push_back({std::move(listener), false});
    }
    void removeAllListeners() {
        pending_.clear();
        if (depth_ > 0) {
            for (auto& e : listeners_) e.removed = true;
            dirty_ = true;
        } else {
            listeners_.clear();
        }
    }
    size_t listenerCount() const {
        size_t n = pending_.size();
        for (auto& e : listeners_) n += e.removed ? 0 : 1;
        return n;
    }

    void invoke(Args... args) {
        ++depth_;
        // The vector does not change while depth_ > 0, so the running function stays alive.
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (!listeners_[i].removed) listeners_[i].fn(args...);
        if (--depth_ == 0 && (dirty_ || !pending_.empty())) {
            std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
            for (auto& l : pending_) listeners_.push_back({std::move(l), false});
            pending_.clear();
            dirty_ = false;
        }
    }

  private:
    struct Entry {
        Listener fn;
        bool removed;
    };
    std::vector<Entry> listeners_;
    std::vector<Listener> pending_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
