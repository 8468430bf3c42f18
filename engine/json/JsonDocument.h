// A parsed JSON text that JsonValue views point into. Parsing never throws: text that is not JSON
// fails with the parser's description; empty text is an empty document, not a failure.
#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/json/JsonValue.h"

namespace engine {

class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // Parses `text`. Empty text, JSON white space only, or a lone `null` leave the document
    // empty and succeed; anything that is not one JSON value fails with the parse error's
    // description ("parse error: ..."). A leading UTF-8 byte-order mark is skipped.
    Status Parse(std::string_view text);
    bool IsEmpty() const;
    // The top-level value (absent when empty); valid while the document lives and is not parsed
    // again.
    JsonValue Root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
