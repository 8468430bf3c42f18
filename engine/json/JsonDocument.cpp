// The parse step of the record mapper: nlohmann's DOM parser behind an exception-free wall.
#include "engine/json/JsonDocument.h"

#include <nlohmann/json.hpp>

namespace engine {

struct JsonDocument::Impl {
    nlohmann::json root;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

Status JsonDocument::Parse(std::string_view text) {
    impl_->root = nullptr;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return Status::Ok();
    try {
        impl_->root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        impl_->root = nullptr;
        return Status::Fail(e.what());
    }
    return Status::Ok();
}

bool JsonDocument::IsEmpty() const {
    return impl_->root.is_null();
}

JsonValue JsonDocument::Root() const {
    return IsEmpty() ? JsonValue() : JsonValue(&impl_->root);
}

}  // namespace engine
