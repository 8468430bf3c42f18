// A read-only view of one value inside a parsed JsonDocument, for the record mapper. Reading
// never throws: a value that does not fit its field reports why.
//
// A view carries its scalar already decoded (a text's bytes, a number, a flag), so the reads a
// record makes of its fields are inline and cost no call into the parser; only the messages of
// a value that does not fit are written out of line.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class JsonValue;

// Where the last lookup inside one array ended, so that reading the elements front to back takes
// one step each instead of a walk from the start.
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
    enum class Kind : unsigned char { Absent, Null, Object, Array, String, Bool, Number };

    // An absent value: a key or index that is not there.
    JsonValue() : node_{}, scalar_{.whole = 0}, kind_(Kind::Absent), form_(Form::Signed) {}

    Kind GetKind() const { return kind_; }
    bool IsAbsent() const { return kind_ == Kind::Absent; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsObject() const { return kind_ == Kind::Object; }
    bool IsArray() const { return kind_ == Kind::Array; }
    // The type's name: "null", "object", "array", "string", "boolean", "number"; "absent" for an
    // absent value.
    const char* TypeName() const;

    // The member named exactly `key` of an object (absent otherwise): the first of that name.
    JsonValue Member(std::string_view key) const;
    // Elements of an array (0 and absent for anything else). With a cursor, reading the elements
    // in order takes one step each.
    size_t Size() const;
    JsonValue Element(size_t index) const;
    JsonValue Element(size_t index, JsonCursor& cursor) const;

    // Each fills `out` (in place, so a text costs no extra move) and returns true, or returns
    // false with a description of what did not fit in `error`.
    bool ReadBool(bool& out, std::string& error) const {
        if (kind_ != Kind::Bool) return FailType("boolean", error);
        out = scalar_.flag;
        return true;
    }
    // A whole number within [min, max]: integers, and numbers written with a fraction that is
    // zero (1.0, 1e2). `bits` names the field's size in the message.
    bool ReadInteger(int64_t& out, int64_t min, int64_t max, int bits, std::string& error) const {
        if (kind_ != Kind::Number) return FailType("number", error);
        switch (form_) {
            case Form::Signed:
                if (scalar_.whole < min || scalar_.whole > max)
                    return FailRange(bits, "integer", error);
                out = scalar_.whole;
                return true;
            case Form::Unsigned:
                if (max < 0 || scalar_.natural > uint64_t(max))
                    return FailRange(bits, "integer", error);
                out = int64_t(scalar_.natural);
                return true;
            case Form::Real:
                break;
        }
        const double d = scalar_.real;
        if (!std::isfinite(d) || std::trunc(d) != d) return FailFraction(error);
        // double(max) + 1 is exact for 32 bits and rounds to 2^63 for 64: both are the bound.
        if (d < double(min) || d >= double(max) + 1.0) return FailRange(bits, "integer", error);
        out = int64_t(d);
        return true;
    }
    bool ReadUnsigned(uint64_t& out, uint64_t max, int bits, std::string& error) const {
        if (kind_ != Kind::Number) return FailType("number", error);
        switch (form_) {
            case Form::Signed:
                if (scalar_.whole < 0 || uint64_t(scalar_.whole) > max)
                    return FailRange(bits, "unsigned integer", error);
                out = uint64_t(scalar_.whole);
                return true;
            case Form::Unsigned:
                if (scalar_.natural > max) return FailRange(bits, "unsigned integer", error);
                out = scalar_.natural;
                return true;
            case Form::Real:
                break;
        }
        const double d = scalar_.real;
        if (!std::isfinite(d) || std::trunc(d) != d) return FailFraction(error);
        if (d < 0 || d >= double(max) + 1.0) return FailRange(bits, "unsigned integer", error);
        out = uint64_t(d);
        return true;
    }
    // Any finite number whose magnitude is at most `maxMagnitude`.
    bool ReadNumber(double& out, double maxMagnitude, int bits, std::string& error) const {
        if (kind_ != Kind::Number) return FailType("number", error);
        const double d = form_ == Form::Signed     ? double(scalar_.whole)
                         : form_ == Form::Unsigned ? double(scalar_.natural)
                                                   : scalar_.real;
        if (!std::isfinite(d) || std::fabs(d) > maxMagnitude)
            return FailRange(bits, "float", error);
        out = d;
        return true;
    }
    bool ReadString(std::string& out, std::string& error) const {
        if (kind_ != Kind::String) return FailType("string", error);
        CopyText(out);
        return true;
    }

private:
    friend class JsonDocument;
    friend class JsonMemberWalk;
    // How a number was written: a whole number that fits 64 signed bits, one beyond that, or
    // anything else.
    enum class Form : unsigned char { Signed, Unsigned, Real };
    union Scalar {
        int64_t whole;
        uint64_t natural;
        double real;
        bool flag;
    };

    // The view of `parserElement` (the parser's element type), its scalar decoded.
    static JsonValue Of(const void* parserElement);
    void Assign(const void* parserElement);  // used by this class's own source only
    // A text's bytes are read where they lie in the document, when they are asked for.
    void CopyText(std::string& out) const;
    // The messages of a value that does not fit; each returns false.
    bool FailType(const char* wanted, std::string& error) const;
    bool FailRange(int bits, const char* what, std::string& error) const;
    bool FailFraction(std::string& error) const;
    // The number as a JSON writer would print it, for the messages.
    std::string NumberText() const;

    // A view the walk fills at once (Assign): nothing is cleared first.
    struct Unset {};
    explicit JsonValue(Unset) {}

    alignas(8) unsigned char node_[16];  // the parser's element, kept opaque for game code
    Scalar scalar_;
    Kind kind_;
    Form form_;
};

// One member of an object: its key (valid while the document lives) and its value.
struct JsonMember {
    std::string_view key;
    JsonValue value;
};
static_assert(std::is_trivially_destructible_v<JsonMember>);

// The members of an object in the body's order, handed out a batch at a time: a record reads
// each member once and finds its field by the key, instead of searching the object per field.
class JsonMemberWalk {
public:
    // Nothing to walk for a value that is not an object.
    explicit JsonMemberWalk(const JsonValue& object);
    // Makes up to `capacity` of the next members in `out` (which may be raw storage) and says
    // how many; 0 at the end.
    size_t Next(JsonMember* out, size_t capacity);

private:
    alignas(8) unsigned char at_[16] = {};   // the parser's iterator, kept opaque
    alignas(8) unsigned char end_[16] = {};  // where the object's members end
    bool open_ = false;
};

}  // namespace engine
