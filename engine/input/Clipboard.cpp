// The clipboard.
#include "engine/input/Clipboard.h"

namespace engine {

// Stores the text in memory before offering it to the back end, so a refusal leaves that copy in
// place.
bool Clipboard::SetText(const std::string& text) {
    text_ = text;
    return !backend_.set || backend_.set(text);
}

std::string Clipboard::GetText() const {
    return backend_.get ? backend_.get() : text_;
}

}  // namespace engine
