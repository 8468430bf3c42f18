// A read-only view of one value inside a parsed JsonDocument, for the record mapper. Reading
// never throws: a value that does not fit its field reports why, in the parser's words.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class JsonValue {
public:
    // An absent value: a key or index that is not there.
    JsonValue() = default;

    bool IsAbsent() const { return node_ == nullptr; }
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    // The type's name as the parser writes it: "null", "object", "array", "string", "boolean",
    // "number"; "absent" for an absent value.
    const char* TypeName() const;

    // The member named exactly `key` of an object (absent otherwise).
    JsonValue Member(std::string_view key) const;
    // Elements of an array (0 and absent for anything else).
    size_t Size() const;
    JsonValue Element(size_t index) const;

    // Each returns false with a description in `error` when the value does not fit.
    bool ReadBool(bool& out, std::string& error) const;
    // A whole number within [min, max]: integers, and numbers written with a fraction that is
    // zero (1.0, 1e2). `bits` names the field's size in the message.
    bool ReadInteger(int64_t& out, int64_t min, int64_t max, int bits, std::string& error) const;
    bool ReadUnsigned(uint64_t& out, uint64_t max, int bits, std::string& error) const;
    // Any finite number whose magnitude is at most `maxMagnitude`.
    bool ReadNumber(double& out, double maxMagnitude, int bits, std::string& error) const;
    bool ReadString(std::string& out, std::string& error) const;

private:
    friend class JsonDocument;
    explicit JsonValue(const void* node) : node_(node) {}
    const void* node_ = nullptr;  // a const nlohmann::json*, kept opaque for game code
};

}  // namespace engine
