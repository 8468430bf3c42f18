// A parsed JSON text that JsonValue views point into. Parsing never throws: text that is not JSON
// fails with the parser's description; empty text is an empty document, not a failure.
#pragma once
#include <cstddef>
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
    // `readableAfter`: how many bytes past the text's end may be read (not written, whatever they
    // hold); with at least kReadPadding the text is parsed in place, otherwise it is copied into
    // a padded buffer first.
    Status Parse(std::string_view text, size_t readableAfter = 0);
    static const size_t kReadPadding;
    bool IsEmpty() const;
    // The top-level value (absent when empty); valid while the document lives and is not parsed
    // again.
    JsonValue Root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
