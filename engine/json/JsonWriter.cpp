// Compact JSON text: escapes as the parser expects them, shortest round-trip numbers.
#include "engine/json/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Length of the valid UTF-8 sequence at text[i], or 0.
size_t Utf8Length(std::string_view text, size_t i) {
    // Bytes are compared as unsigned, because where char is signed those from 0x80 up would be
    // negative.
    auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = b(i);
    if (b0 < 0x80) return 1;
    // Continuation bytes (0x80 to 0xBF) cannot start a sequence, and 0xC0 and 0xC1 could only
    // start overlong ones, so they all get 0. The size test on the next line keeps the later reads
    // inside the text.
    size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
    if (len == 0 || b0 > 0xF4 || i + len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    unsigned char b1 = b(i + 1);
    if (b0 == 0xE0 && b1 < 0xA0) return 0;   // overlong
    if (b0 == 0xED && b1 >= 0xA0) return 0;  // surrogate
    if (b0 == 0xF0 && b1 < 0x90) return 0;   // overlong
    if (b0 == 0xF4 && b1 >= 0x90) return 0;  // beyond U+10FFFF
    return len;
}

}  // namespace

// Runs once before each key and value and decides on the comma. For {"a":1,"b":2}, Key("a") marks
// the object as non-empty, the 1 follows its key without a comma, and Key("b") adds one. At the
// top level no container is open and nothing is added.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasItems_.empty()) {
        if (hasItems_.back()) out_ += ',';
        hasItems_.back() = true;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    // Pushed only after BeforeValue, which has to see the parent's flag to place the comma.
    hasItems_.push_back(false);
}

void JsonWriter::EndObject() {
    out_ += '}';
    // Uncovers the parent's flag, which was set when this object began. Needs a matching
    // BeginObject, since popping an empty vector is undefined.
    hasItems_.pop_back();
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    Quoted(name);
    out_ += ':';
    // Set last, because the BeforeValue call above would clear it.
    afterKey_ = true;
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    hasItems_.push_back(false);
}

void JsonWriter::EndArray() {
    out_ += ']';
    hasItems_.pop_back();
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Integer(int64_t value) {
    BeforeValue();
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, r.ptr);
}

void JsonWriter::Unsigned(uint64_t value) {
    BeforeValue();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, r.ptr);
}

template <class T>
void JsonWriter::WriteFloating(T value) {
    if (!std::isfinite(value)) {
        // Null() calls BeforeValue itself, so this branch comes before the call below; two calls
        // would write two commas.
        Null();
        return;
    }
    BeforeValue();
    char buf[40];
    // Converts in the caller's own type: the float 0.1f gives "0.1", where widening it to double
    // first would give "0.10000000149011612".
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string_view text(buf, size_t(r.ptr - buf));
    out_ += text;
    // Keep a whole value recognisable as a decimal number, as the parser's own writer does.
    if (text.find_first_of(".e") == std::string_view::npos) out_ += ".0";
}

void JsonWriter::Number(double value) {
    WriteFloating(value);
}
void JsonWriter::Number(float value) {
    WriteFloating(value);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    Quoted(value);
}

void JsonWriter::Quoted(std::string_view value) {
    out_ += '"';
    static const char hex[] = "0123456789abcdef";
    // The loop header has no increment because a step covers one byte or a whole UTF-8 sequence.
    for (size_t i = 0; i < value.size();) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c >= 0x80) {
            size_t len = Utf8Length(value, i);
            if (len == 0) {
                out_ += "\xEF\xBF\xBD";
                // Skips one byte only, so valid text right after the damage survives: E2 82 41
                // becomes two U+FFFD and then "A".
                ++i;
            } else {
                out_.append(value.substr(i, len));
                i += len;
            }
            continue;
        }
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out_ += "\\u00";
                    out_ += hex[c >> 4];
                    out_ += hex[c & 0xF];
                } else {
                    out_ += char(c);
                }
        }
        ++i;
    }
    out_ += '"';
}

}  // namespace engine
