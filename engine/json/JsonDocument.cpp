// The parse step of the record mapper: simdjson's DOM parser behind an exception-free wall. Parsers
// keep their buffers between documents, so a pool of them spares a large allocation per body.
#include "engine/json/JsonDocument.h"

#include <simdjson.h>

#include <cstring>
#include <vector>

namespace engine {
namespace {

// Parsers of this thread that no document holds now.
std::vector<std::unique_ptr<simdjson::dom::parser>>& FreeParsers() {
    thread_local std::vector<std::unique_ptr<simdjson::dom::parser>> pool;
    return pool;
}

}  // namespace

struct JsonDocument::Impl {
    std::unique_ptr<simdjson::dom::parser> parser;
    simdjson::dom::element root;
    bool empty = true;

    ~Impl() {
        if (parser && FreeParsers().size() < 4) FreeParsers().push_back(std::move(parser));
    }
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

const size_t JsonDocument::kReadPadding = simdjson::SIMDJSON_PADDING;

Status JsonDocument::Parse(std::string_view text, size_t readableAfter) {
    impl_->empty = true;
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return Status::Ok();
    if (!impl_->parser) {
        auto& pool = FreeParsers();
        if (pool.empty()) {
            impl_->parser = std::make_unique<simdjson::dom::parser>();
            // Deeper than any answer a server sends, shallow enough to refuse a nesting attack.
            constexpr size_t kMaxDepth = 32768;
            if (impl_->parser->allocate(64 * 1024, kMaxDepth) != simdjson::SUCCESS)
                return Status::Fail("parse error: out of memory");
        } else {
            impl_->parser = std::move(pool.back());
            pool.pop_back();
        }
    }
    // The parser reads by blocks past the text's end: with room there it reads in place,
    // otherwise (realloc_if_needed) it copies the text into a padded buffer first.
    const bool copy = readableAfter < simdjson::SIMDJSON_PADDING;
    simdjson::dom::element root;
    simdjson::error_code error = impl_->parser->parse(text.data(), text.size(), copy).get(root);
    if (error) return Status::Fail(std::string("parse error: ") + simdjson::error_message(error));
    impl_->root = root;
    impl_->empty = root.is_null();
    return Status::Ok();
}

bool JsonDocument::IsEmpty() const {
    return impl_->empty;
}

JsonValue JsonDocument::Root() const {
    if (IsEmpty()) return {};
    return JsonValue::Of(&impl_->root);
}

}  // namespace engine
