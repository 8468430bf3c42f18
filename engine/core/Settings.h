// Settings are declared once with a name, a default and a description; a settings file and the
// command line override them. Reading an undeclared name is a programming error (logged, "").
// The run's services hold its table; each part declares its own settings on it.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Settings {
public:
    struct Entry {
        std::string name;
        std::string defaultValue;
        std::string description;
        std::string value;
        bool overridden = false;
    };

    // Declares a setting; declaring it again keeps the first declaration and any value set.
    void Declare(std::string_view name, std::string_view defaultValue,
                 std::string_view description);
    bool IsDeclared(std::string_view name) const;
    std::string Get(std::string_view name) const;
    int GetInt(std::string_view name, int fallback = 0) const;
    // Sets a declared setting; an undeclared name fails with a message.
    Status Set(std::string_view name, std::string_view value);
    // Back to the defaults (tests).
    void ResetToDefaults();

    // Reads "name = value" lines ('#' starts a comment). A malformed line or an unknown name
    // fails with a message naming the file and the line; nothing is applied then.
    Status LoadFile(const std::string& path);
    // The same for text already read; `source` names it in the messages.
    Status LoadText(std::string_view text, const std::string& source);
    std::vector<Entry> Entries() const;

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
