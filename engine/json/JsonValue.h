// A read-only view of one value inside a parsed JsonDocument, for the record mapper. Reading
// never throws: a value that does not fit its field reports why.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class JsonValue;

// Where the last lookup inside one object or array ended, so that the next one starts there:
// records list their fields in the order servers send them, and arrays are read front to back,
// so each lookup usually takes one step instead of a scan.
class JsonCursor {
public:
    JsonCursor() = default;

private:
    friend class JsonValue;
    alignas(8) unsigned char at_[16] = {};  // the parser's iterator, kept opaque
    size_t index_ = 0;                      // the element `at_` stands on
    bool started_ = false;
};

class JsonValue {
public:
    // An absent value: a key or index that is not there.
    JsonValue() = default;

    bool IsAbsent() const { return !present_; }
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    // The type's name: "null", "object", "array", "string", "boolean", "number"; "absent" for an
    // absent value.
    const char* TypeName() const;

    // The member named exactly `key` of an object (absent otherwise). With a cursor the search
    // starts after the member found last and wraps around.
    JsonValue Member(std::string_view key) const;
    JsonValue Member(std::string_view key, JsonCursor& cursor) const;
    // Elements of an array (0 and absent for anything else). With a cursor, reading the elements
    // in order takes one step each.
    size_t Size() const;
    JsonValue Element(size_t index) const;
    JsonValue Element(size_t index, JsonCursor& cursor) const;

    // Each fills `out` (in place, so a text costs no extra move) or fails with a description
    // when the value does not fit.
    Status ReadBool(bool& out) const;
    // A whole number within [min, max]: integers, and numbers written with a fraction that is
    // zero (1.0, 1e2). `bits` names the field's size in the message.
    Status ReadInteger(int64_t& out, int64_t min, int64_t max, int bits) const;
    Status ReadUnsigned(uint64_t& out, uint64_t max, int bits) const;
    // Any finite number whose magnitude is at most `maxMagnitude`.
    Status ReadNumber(double& out, double maxMagnitude, int bits) const;
    Status ReadString(std::string& out) const;

private:
    friend class JsonDocument;
    alignas(8) unsigned char node_[16] = {};  // the parser's element, kept opaque for game code
    bool present_ = false;
};

}  // namespace engine
