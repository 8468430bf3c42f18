// Typed reads over simdjson's DOM values, without exceptions, in the mapper's wording.
#include "engine/json/JsonValue.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;
using ObjectIt = simdjson::dom::object::iterator;
using ArrayIt = simdjson::dom::array::iterator;

// Parser objects are kept as raw bytes inside the 16-byte arrays of JsonValue and JsonCursor.
// Copying them with memcpy is defined only for trivially copyable types, and a larger type would
// overrun the array, so a parser whose types break either condition stops the build here.
static_assert(std::is_trivially_copyable_v<element> && sizeof(element) <= 16);
static_assert(std::is_trivially_copyable_v<ObjectIt> && sizeof(ObjectIt) <= 16);
static_assert(std::is_trivially_copyable_v<ArrayIt> && sizeof(ArrayIt) <= 16);

// The bytes must have been filled by StoreTo with the same T. Copying into a real T avoids reading
// the byte array through a pointer of another type.
template <class T>
T Load(const unsigned char* bytes) {
    T t;
    std::memcpy(static_cast<void*>(&t), bytes, sizeof(T));
    return t;
}
template <class T>
void StoreTo(unsigned char* bytes, const T& t) {
    std::memcpy(bytes, static_cast<const void*>(&t), sizeof(T));
}

std::string TypeMismatch(const char* wanted, const char* actual) {
    return std::string("[json.exception.type_error.302] type must be ") + wanted + ", but is " +
           actual;
}

// The number as a JSON writer would print it: integers plainly, other numbers in their shortest
// exact form with ".0" when that looks like an integer.
std::string NumberText(const element& e) {
    switch (e.type()) {
        case element_type::INT64:
            return std::to_string(int64_t(e.get_int64().value_unsafe()));
        case element_type::UINT64:
            return std::to_string(uint64_t(e.get_uint64().value_unsafe()));
        default:
            break;
    }
    double d = e.get_double().value_unsafe();
    // Plain digits for magnitudes a person reads that way, the exponent form beyond.
    double m = std::fabs(d);
    // Zero needs its own test because it lies below 1e-4. 100000 prints as "100000.0" and 1e15 as
    // "1e+15", which already has an exponent and gets no ".0".
    bool fixed = m == 0 || (m >= 1e-4 && m < 1e15);
    char buf[400];
    auto [end, ec] = fixed ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string s(buf, ec == std::errc() ? end : buf);
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

std::string OutOfRange(const element& e, int bits, const char* kind) {
    return "number " + NumberText(e) + " is out of range for a " + std::to_string(bits) + "-bit " +
           kind;
}

}  // namespace

#define NODE Load<element>(node_)

// An absent value is not null, so callers can tell a missing key from a written null. Testing
// present_ first also keeps the unset node_ bytes from being read as an element.
bool JsonValue::IsNull() const {
    return present_ && NODE.type() == element_type::NULL_VALUE;
}
bool JsonValue::IsObject() const {
    return present_ && NODE.type() == element_type::OBJECT;
}
bool JsonValue::IsArray() const {
    return present_ && NODE.type() == element_type::ARRAY;
}
const char* JsonValue::TypeName() const {
    if (!present_) return "absent";
    switch (NODE.type()) {
        case element_type::NULL_VALUE:
            return "null";
        case element_type::OBJECT:
            return "object";
        case element_type::ARRAY:
            return "array";
        case element_type::STRING:
            return "string";
        case element_type::BOOL:
            return "boolean";
        // INT64, UINT64 and DOUBLE all end here, since JSON itself has a single number type.
        default:
            return "number";
    }
}

// A fresh cursor starts at the first member, so of duplicate keys the first one wins.
JsonValue JsonValue::Member(std::string_view key) const {
    JsonCursor cursor;
    return Member(key, cursor);
}

// The cursor must have been used only with this same object, because it holds an iterator into it.
// After "a" is found in {"a":1,"b":2}, a search for "b" matches at once, while a second search for
// "a" tries "b" and then wraps. With duplicate keys, a repeated search finds the next duplicate.
JsonValue JsonValue::Member(std::string_view key, JsonCursor& cursor) const {
    JsonValue out;
    if (!IsObject()) return out;
    simdjson::dom::object object = NODE.get_object().value_unsafe();
    const ObjectIt begin = object.begin(), end = object.end();
    ObjectIt from = cursor.started_ ? Load<ObjectIt>(cursor.at_) : begin;
    auto found = [&](ObjectIt it) {
        StoreTo(out.node_, it.value());
        out.present_ = true;
        // The value is taken before the step, so the cursor rests on the following member, or on
        // the end after the last one.
        ++it;
        StoreTo(cursor.at_, it);
        cursor.started_ = true;
    };
    for (ObjectIt it = from; it != end; ++it)
        if (it.key() == key) {
            found(it);
            return out;
        }
    // Covers just the members the first loop skipped, so a missing key costs one full pass. A miss
    // leaves the cursor where it was.
    for (ObjectIt it = begin; it != from; ++it)
        if (it.key() == key) {
            found(it);
            return out;
        }
    return out;
}

size_t JsonValue::Size() const {
    return IsArray() ? NODE.get_array().value_unsafe().size() : 0;
}

JsonValue JsonValue::Element(size_t index) const {
    JsonCursor cursor;
    return Element(index, cursor);
}

JsonValue JsonValue::Element(size_t index, JsonCursor& cursor) const {
    JsonValue out;
    if (!IsArray()) return out;
    simdjson::dom::array array = NODE.get_array().value_unsafe();
    ArrayIt it;
    size_t at = 0;
    // Iterators only move forward, so an index before the cursor restarts at the front. Unlike in
    // Member, the cursor stays on the element returned: from 3, index 4 takes one step, index 3
    // none, and index 2 walks from the beginning.
    if (cursor.started_ && cursor.index_ <= index) {
        it = Load<ArrayIt>(cursor.at_);
        at = cursor.index_;
    } else {
        it = array.begin();
    }
    const ArrayIt end = array.end();
    while (at < index && it != end) {
        ++it;
        ++at;
    }
    // An index past the end returns an absent value and leaves the cursor unmoved, so the cursor
    // never stands on the end.
    if (!(it != end)) return out;
    StoreTo(cursor.at_, it);
    cursor.index_ = at;
    cursor.started_ = true;
    StoreTo(out.node_, *it);
    out.present_ = true;
    return out;
}

// Like the other Read methods, this loads node_ without testing present_, so the value must be
// present. On failure `out` keeps its old content.
Status JsonValue::ReadBool(bool& out) const {
    element e = NODE;
    if (e.type() != element_type::BOOL) {
        return Status::Fail(TypeMismatch("boolean", TypeName()));
    }
    out = e.get_bool().value_unsafe();
    return Status::Ok();
}

Status JsonValue::ReadInteger(int64_t& out, int64_t min, int64_t max, int bits) const {
    element e = NODE;
    switch (e.type()) {
        case element_type::UINT64: {
            uint64_t u = e.get_uint64().value_unsafe();
            // The test for a negative max comes first because the cast would turn -1 into the
            // largest uint64_t and let every value through.
            if (max < 0 || u > uint64_t(max)) {
                return Status::Fail(OutOfRange(e, bits, "integer"));
            }
            out = int64_t(u);
            return Status::Ok();
        }
        case element_type::INT64: {
            int64_t i = e.get_int64().value_unsafe();
            if (i < min || i > max) {
                return Status::Fail(OutOfRange(e, bits, "integer"));
            }
            out = i;
            return Status::Ok();
        }
        case element_type::DOUBLE: {
            double d = e.get_double().value_unsafe();
            // Infinity equals its own truncation, so it needs the separate finite test. 1.5
            // truncates to 1 and is refused, while 1e2 passes as 100.
            if (!std::isfinite(d) || std::trunc(d) != d) {
                return Status::Fail("number " + NumberText(e) + " is not a whole number");
            }
            // double(max) + 1 is exact for 32 bits and rounds to 2^63 for 64: both are the bound.
            if (d < double(min) || d >= double(max) + 1.0) {
                return Status::Fail(OutOfRange(e, bits, "integer"));
            }
            out = int64_t(d);
            return Status::Ok();
        }
        default:
            return Status::Fail(TypeMismatch("number", TypeName()));
    }
}

Status JsonValue::ReadUnsigned(uint64_t& out, uint64_t max, int bits) const {
    element e = NODE;
    switch (e.type()) {
        case element_type::UINT64:
        case element_type::INT64: {
            // Negative integers are caught before get_uint64, whose error value_unsafe would not
            // report.
            bool negative = e.type() == element_type::INT64 && e.get_int64().value_unsafe() < 0;
            uint64_t u = negative ? 0 : e.get_uint64().value_unsafe();
            if (negative || u > max) {
                return Status::Fail(OutOfRange(e, bits, "unsigned integer"));
            }
            out = u;
            return Status::Ok();
        }
        case element_type::DOUBLE: {
            double d = e.get_double().value_unsafe();
            if (!std::isfinite(d) || std::trunc(d) != d) {
                return Status::Fail("number " + NumberText(e) + " is not a whole number");
            }
            // With a max of 255, 255.0 passes and 256.0 fails. For the 64-bit maximum the sum
            // rounds to 2^64, the first value the cast cannot hold.
            if (d < 0 || d >= double(max) + 1.0) {
                return Status::Fail(OutOfRange(e, bits, "unsigned integer"));
            }
            out = uint64_t(d);
            return Status::Ok();
        }
        default:
            return Status::Fail(TypeMismatch("number", TypeName()));
    }
}

Status JsonValue::ReadNumber(double& out, double maxMagnitude, int bits) const {
    element e = NODE;
    double d = 0;
    switch (e.type()) {
        case element_type::INT64:
            // Integers beyond 2^53 may round here: 9007199254740993 becomes 9007199254740992.
            d = double(e.get_int64().value_unsafe());
            break;
        case element_type::UINT64:
            d = double(e.get_uint64().value_unsafe());
            break;
        case element_type::DOUBLE:
            d = e.get_double().value_unsafe();
            break;
        default:
            return Status::Fail(TypeMismatch("number", TypeName()));
    }
    if (!std::isfinite(d) || std::fabs(d) > maxMagnitude) {
        return Status::Fail("number " + NumberText(e) + " is out of range for a " +
                            std::to_string(bits) + "-bit float");
    }
    out = d;
    return Status::Ok();
}

Status JsonValue::ReadString(std::string& out) const {
    element e = NODE;
    if (e.type() != element_type::STRING) {
        return Status::Fail(TypeMismatch("string", TypeName()));
    }
    std::string_view s = e.get_string().value_unsafe();
    // Copies by length, so a NUL character inside the text does not cut it short, and `out` does
    // not depend on the parser's memory.
    out.assign(s.data(), s.size());
    return Status::Ok();
}

#undef NODE

}  // namespace engine
