// A connection's prepared statements by SQL text, looked up without building a key string, and
// the ones handed out during the current request, so that resets touch only what it used.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace agente::server {

template <class S>
class StatementCache {
public:
    S* Find(std::string_view sql) {
        auto it = map_.find(sql);
        if (it == map_.end()) return nullptr;
        Touch(*it->second);
        return &it->second->statement;
    }
    S& Add(std::string sql, std::unique_ptr<S> statement) {
        auto entry = std::make_unique<Entry>(std::move(statement));
        Entry& ref = *entry;
        map_[std::move(sql)] = std::move(entry);
        Touch(ref);
        return ref.statement;
    }
    // Calls fn on every statement handed out during this request.
    template <class F>
    void ForEachUsed(F fn) {
        for (Entry* e : used_) fn(e->statement);
    }
    // The request ended: none counts as handed out any more.
    void EndRequest() {
        for (Entry* e : used_) e->used = false;
        used_.clear();
    }
    template <class F>
    void ForEach(F fn) {
        for (auto& [sql, e] : map_) fn(e->statement);
    }
    void Clear() {
        used_.clear();
        map_.clear();
    }

private:
    struct Entry {
        explicit Entry(std::unique_ptr<S> s) : owned(std::move(s)), statement(*owned) {}
        std::unique_ptr<S> owned;
        S& statement;
        bool used = false;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void Touch(Entry& e) {
        if (e.used) return;
        e.used = true;
        used_.push_back(&e);
    }

    std::unordered_map<std::string, std::unique_ptr<Entry>, Hash, std::equal_to<>> map_;
    std::vector<Entry*> used_;
};

}  // namespace agente::server
