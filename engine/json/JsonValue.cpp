// Views over simdjson's DOM values: walking objects and arrays, decoding scalars, and the messages
// of a value that does not fit, in the mapper's wording.
#include "engine/json/JsonValue.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace engine {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;
using ObjectIt = simdjson::dom::object::iterator;
using ArrayIt = simdjson::dom::array::iterator;

// Views, cursors and walks keep these parser types as raw copies in 16-byte buffers, moved with
// memcpy. A type that outgrew its buffer or stopped being trivially copyable would corrupt memory,
// so the build stops here instead.
static_assert(std::is_trivially_copyable_v<element> && sizeof(element) <= 16);
static_assert(std::is_trivially_copyable_v<ObjectIt> && sizeof(ObjectIt) <= 16);
static_assert(std::is_trivially_copyable_v<ArrayIt> && sizeof(ArrayIt) <= 16);

// Copies the bytes into a real object rather than casting the pointer, which would break the
// aliasing rules. The bytes must already hold a T, put there by StoreTo or Assign.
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

// Returning false lets a reader report and leave in one statement, as in return FailType(...).
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

}  // namespace

// Usable only inside JsonValue's own members, since it reads this view's node_.
#define NODE Load<element>(node_)

// Sets kind_ for each type, but form_ only for numbers and scalar_ only for numbers and booleans.
// After the Unset constructor the others hold indeterminate values, so readers must check kind_
// before touching them.
inline void JsonValue::Assign(const void* parserElement) {
    std::memcpy(node_, parserElement, sizeof(element));
    const element e = NODE;
    switch (e.type()) {
        case element_type::NULL_VALUE:
            kind_ = Kind::Null;
            break;
        case element_type::OBJECT:
            kind_ = Kind::Object;
            break;
        case element_type::ARRAY:
            kind_ = Kind::Array;
            break;
        case element_type::STRING:
            kind_ = Kind::String;
            break;
        case element_type::BOOL:
            kind_ = Kind::Bool;
            // The unchecked accessor is valid because the switch has just established the type;
            // the number cases below rely on the same.
            scalar_.flag = e.get_bool().value_unsafe();
            break;
        case element_type::INT64:
            kind_ = Kind::Number;
            form_ = Form::Signed;
            scalar_.whole = e.get_int64().value_unsafe();
            break;
        case element_type::UINT64:
            kind_ = Kind::Number;
            form_ = Form::Unsigned;
            scalar_.natural = e.get_uint64().value_unsafe();
            break;
        case element_type::DOUBLE:
            kind_ = Kind::Number;
            form_ = Form::Real;
            scalar_.real = e.get_double().value_unsafe();
            break;
    }
}

JsonValue JsonValue::Of(const void* parserElement) {
    JsonValue v;
    v.Assign(parserElement);
    return v;
}

// The view must be a string, which ReadString checks first. Assigning by pointer and length keeps
// zero bytes inside the text.
void JsonValue::CopyText(std::string& out) const {
    const std::string_view text = NODE.get_string().value_unsafe();
    out.assign(text.data(), text.size());
}

// Integers plainly, other numbers in their shortest exact form with ".0" when that looks like
// an integer; plain digits for magnitudes a person reads that way, the exponent form beyond.
std::string JsonValue::NumberText() const {
    switch (form_) {
        case Form::Signed:
            return std::to_string(scalar_.whole);
        case Form::Unsigned:
            return std::to_string(scalar_.natural);
        case Form::Real:
            break;
    }
    const double d = scalar_.real;
    const double m = std::fabs(d);
    // So 0.5 prints as 0.5, while 1e20 falls outside the range and prints as 1e+20.
    const bool fixed = m == 0 || (m >= 1e-4 && m < 1e15);
    char buf[400];
    auto [end, ec] = fixed ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string s(buf, ec == std::errc() ? end : buf);
    // The fixed form of 2.0 is just "2", which becomes "2.0" here. The n in the set keeps "inf"
    // and "nan" from getting the suffix.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

bool JsonValue::FailType(const char* wanted, std::string& error) const {
    return Fail(error, std::string("[json.exception.type_error.302] type must be ") + wanted +
                           ", but is " + TypeName());
}

// Reading 3000000000 into a 32-bit int gives "number 3000000000 is out of range for a 32-bit
// integer".
bool JsonValue::FailRange(int bits, const char* what, std::string& error) const {
    return Fail(error, "number " + NumberText() + " is out of range for a " + std::to_string(bits) +
                           "-bit " + what);
}

bool JsonValue::FailFraction(std::string& error) const {
    return Fail(error, "number " + NumberText() + " is not a whole number");
}

const char* JsonValue::TypeName() const {
    switch (kind_) {
        case Kind::Absent:
            return "absent";
        case Kind::Null:
            return "null";
        case Kind::Object:
            return "object";
        case Kind::Array:
            return "array";
        case Kind::String:
            return "string";
        case Kind::Bool:
            return "boolean";
        case Kind::Number:
            break;
    }
    return "number";
}

// Scans from the first member on each call, so looking up many keys this way costs a pass per key;
// JsonMemberWalk needs one pass in total.
JsonValue JsonValue::Member(std::string_view key) const {
    JsonValue out;
    if (!IsObject()) return out;
    simdjson::dom::object object = NODE.get_object().value_unsafe();
    for (ObjectIt it = object.begin(), end = object.end(); it != end; ++it)
        if (it.key_equals(key)) {
            // The iterator yields the element by value, so it needs a local for Assign to point
            // at. Assign copies the bytes, and the local may then go away.
            const element value = it.value();
            out.Assign(&value);
            break;
        }
    return out;
}

JsonMemberWalk::JsonMemberWalk(const JsonValue& object) {
    if (!object.IsObject()) return;
    simdjson::dom::object o = Load<element>(object.node_).get_object().value_unsafe();
    StoreTo(at_, o.begin());
    StoreTo(end_, o.end());
    open_ = true;
}

// Resumes where the previous call stopped: 50 members with a capacity of 24 come out as 24, 24, 2
// and then 0.
size_t JsonMemberWalk::Next(JsonMember* out, size_t capacity) {
    if (!open_) return 0;
    ObjectIt it = Load<ObjectIt>(at_);
    const ObjectIt end = Load<ObjectIt>(end_);
    size_t n = 0;
    for (; n < capacity && it != end; ++it, ++n) {
        // Placement new starts the member's lifetime in what may be raw storage. Its value stays
        // unset until Assign fills it two lines below. Members are trivially destructible, so a
        // later batch may overwrite them without destroying them.
        JsonMember* member = new (&out[n]) JsonMember{it.key(), JsonValue(JsonValue::Unset{})};
        const element value = it.value();
        member->value.Assign(&value);
    }
    // Without saving the advanced iterator, the next call would hand out the same members again.
    StoreTo(at_, it);
    return n;
}

size_t JsonValue::Size() const {
    return IsArray() ? NODE.get_array().value_unsafe().size() : 0;
}

// The fresh cursor makes this walk from the front, taking index steps each time.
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
    // The parser's iterator only moves forward. A cursor on element 4 reaches 6 in two steps, but
    // a request for 2 starts over from the front. Nothing here checks which array the cursor came
    // from, so keep one cursor per array.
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
    // An index past the end returns an absent value and leaves the cursor on its last good
    // element.
    if (!(it != end)) return out;
    StoreTo(cursor.at_, it);
    cursor.index_ = at;
    cursor.started_ = true;
    const element value = *it;
    out.Assign(&value);
    return out;
}

#undef NODE

}  // namespace engine
