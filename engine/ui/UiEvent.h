// Widget events: listeners that can be added, removed one by one, or all replaced at once.
// Invoke calls the listeners present when it starts, in the order they were added, so a listener
// may add or remove listeners (its own included) safely.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener f) {
        ListenerId id = ++lastId_;
        entries_.push_back({id, std::make_shared<Listener>(std::move(f))});
        return id;
    }
    // False when no listener has that id.
    bool RemoveListener(ListenerId id) {
        return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveAllListeners() { entries_.clear(); }
    // Removes every listener and adds `f`: how a controller takes a widget's action over.
    ListenerId ReplaceListeners(Listener f) {
        RemoveAllListeners();
        return AddListener(std::move(f));
    }
    size_t ListenerCount() const { return entries_.size(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<std::shared_ptr<Listener>> snapshot;
        snapshot.reserve(entries_.size());
        for (const auto& e : entries_) snapshot.push_back(e.fn);
        for (const auto& fn : snapshot)
            if (*fn) (*fn)(args...);
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace engine
