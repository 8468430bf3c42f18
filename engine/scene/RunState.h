// The state one run of the game keeps above the engine: one instance of each holder kind, made
// (value-initialised) on first use and dropped with the run. The engine keeps it without knowing
// the kinds; a component reaches it through `Services().run`, and a test that wants a fresh run
// builds a new set of services rather than resetting holders.
#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

class RunState {
public:
    RunState() = default;
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    // The run's one `T`, made on the first call.
    template <class T>
    T& Get() {
        auto it = holders_.find(std::type_index(typeid(T)));
        if (it == holders_.end())
            it = holders_.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
        return *static_cast<T*>(it->second.get());
    }

    // Drops every holder: what the next run of the app starts from (a restart in a test).
    void Restart() { holders_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> holders_;
};

}  // namespace engine
