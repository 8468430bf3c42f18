// The clipboard a player copies text to and pastes from. It keeps the last text in memory (a
// headless run and tests read it there); the window installs the system clipboard as its back
// end, and then every copy also reaches the desktop.
#pragma once
#include <functional>
#include <string>

namespace engine {

class Clipboard {
public:
    struct Backend {
        std::function<bool(const std::string&)> set;  // false when the system refused the text
        std::function<std::string()> get;
    };

    // Copies `text`; false when the system clipboard refused it (the memory copy is kept).
    bool SetText(const std::string& text);
    // The system clipboard's text when a back end is installed, else the last text copied.
    std::string GetText() const;
    void SetBackend(Backend backend) { backend_ = std::move(backend); }

private:
    std::string text_;
    Backend backend_;
};

}  // namespace engine
