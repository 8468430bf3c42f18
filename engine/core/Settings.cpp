// The settings table and its file format.
#include "engine/core/Settings.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Keeps the declared settings in a map and lets text override their values. LoadFile reads the
// whole file and passes it to LoadText, which trims and checks the lines first and then applies
// them through Set. Declarations must come before loading, since an undeclared name makes the load
// fail.
std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}
}  // namespace

void Settings::Declare(std::string_view name, std::string_view def, std::string_view description) {
    if (entries_.find(name) != entries_.end()) return;
    // The default is stored twice, as the default and as the current value, so ResetToDefaults can
    // go back to it after an override.
    Entry e{std::string(name), std::string(def), std::string(description), std::string(def), false};
    entries_.emplace(std::string(name), std::move(e));
}

bool Settings::IsDeclared(std::string_view name) const {
    return entries_.find(name) != entries_.end();
}

std::string Settings::Get(std::string_view name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Log::Error("[Settings] undeclared setting " + std::string(name));
        return {};
    }
    return it->second.value;
}

int Settings::GetInt(std::string_view name, int fallback) const {
    std::string v = Get(name);
    try {
        size_t used = 0;
        int n = std::stoi(v, &used);
        // stoi stops at the first character that is not part of the number: "12px" uses 2 of 4
        // characters, so the fallback is returned.
        return used == v.size() ? n : fallback;
    } catch (...) {
        // Reached when stoi throws, for text without a leading number such as "abc" or a value too
        // large for int such as "3000000000".
        return fallback;
    }
}

Status Settings::Set(std::string_view name, std::string_view value) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return Status::Fail("definição desconhecida: " + std::string(name));
    it->second.value = std::string(value);
    // Marks that a value was set, even when it equals the default.
    it->second.overridden = true;
    return Status::Ok();
}

void Settings::ResetToDefaults() {
    for (auto& [_, e] : entries_) {
        e.value = e.defaultValue;
        e.overridden = false;
    }
}

Status Settings::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::Fail("não foi possível ler o ficheiro de definições " + path);
    std::ostringstream body;
    body << in.rdbuf();
    return LoadText(body.str(), path);
}

Status Settings::LoadText(std::string_view text, const std::string& source) {
    // Pairs wait here until the whole text has passed the checks, so an error in a late line
    // leaves the table as it was.
    std::vector<std::pair<std::string, std::string>> pending;
    int number = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++number;
        std::string t = Trim(line);
        // '#' counts only as the first character of the trimmed line; after a value it stays part
        // of that value.
        if (t.empty() || t[0] == '#') continue;
        // Splits at the first '=', so "a = b=c" gives the name "a" and the value "b=c".
        size_t eq = t.find('=');
        std::string where = source + ":" + std::to_string(number);
        if (eq == std::string::npos)
            return Status::Fail("ficheiro de definições " + where + ": falta '=' em \"" + t + "\"");
        std::string name = Trim(std::string_view(t).substr(0, eq));
        std::string value = Trim(std::string_view(t).substr(eq + 1));
        if (!IsDeclared(name))
            return Status::Fail("ficheiro de definições " + where + ": definição desconhecida \"" +
                                name + "\"");
        pending.emplace_back(std::move(name), std::move(value));
    }
    // Applied in the order of the text, so the last of several lines with the same name wins.
    for (auto& [n, v] : pending) TRY(Set(n, v));
    return Status::Ok();
}

std::vector<Settings::Entry> Settings::Entries() const {
    std::vector<Entry> out;
    for (auto& [_, e] : entries_) out.push_back(e);
    return out;
}

}  // namespace engine
