// The record mapper: a plain record lists its fields once (JSON key -> member) and the same list
// reads a JSON object into the record and writes the record back as JSON. Nothing throws.
//
//   struct UserDTO {
//       int id = 0;
//       std::string nome;
//       static constexpr auto Fields() {
//           return engine::JsonFields(engine::Field("id", &UserDTO::id),
//                                     engine::Field("nome", &UserDTO::nome));
//       }
//   };
//   engine::JsonResult<UserDTO> r = engine::FromJson<UserDTO>(body);
//   std::string text = engine::ToJson(user);
//
// Reading rules:
// - A key fills the field of exactly the same name; keys the record does not list are ignored;
//   an absent key or a null value keeps the field's default.
// - bool takes only true/false; std::string only strings; integers (any size, signed or not)
//   whole numbers in range, 1.0 included, 1.5 or "1" not; float/double any number in range.
// - A nested record reads from an object; std::optional<T> is absent until its key holds a
//   value; std::vector<T> reads from an array, replacing what it held.
// - A null element of a list is an absent entry: std::nullopt in a std::vector<std::optional<T>>
//   (the form for lists whose absent entries a caller skips), a value-initialised T (0, "", a
//   default record) in a list of plain T, so positions are kept.
// - std::array<T, N> reads the first N elements; missing ones, and null ones, keep their value.
// - The top level must be an object. A value that does not fit fails the whole read with what
//   was wrong and the field's path: "[json.exception.type_error.302] type must be number, but is
//   string (field premios[3].id_premio)"; text that is not JSON fails with "parse error: " and
//   the parser's reason.
// A record can extend another's list: std::tuple_cat(Base::Fields(), engine::JsonFields(...)).
//
// Writing: an object with the fields in their listed order, absent optionals as null.
#pragma once
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonDocument.h"
#include "engine/json/JsonValue.h"
#include "engine/json/JsonWriter.h"

namespace engine {

template <class Record, class Member>
struct JsonField {
    std::string_view name;
    Member Record::*member;
};

template <class Record, class Member>
constexpr JsonField<Record, Member> Field(std::string_view name, Member Record::*member) {
    return {name, member};
}

template <class... Fields>
constexpr std::tuple<Fields...> JsonFields(Fields... fields) {
    return {fields...};
}

// A record is a type with a static Fields() list.
template <class T>
concept JsonRecord = requires {
    T::Fields();
};

enum class JsonStatus {
    Ok,      // the body held an object; `record` is filled
    Empty,   // the body was empty, white space or null: no record, and no failure
    Failed,  // the body is not JSON, or a value does not fit; `message` says why
};

template <class T>
struct JsonResult {
    JsonStatus status = JsonStatus::Empty;
    std::optional<T> record;  // present exactly when status is Ok
    std::string message;      // set exactly when status is Failed

    bool IsOk() const { return status == JsonStatus::Ok; }
    bool IsEmpty() const { return status == JsonStatus::Empty; }
    bool IsFailed() const { return status == JsonStatus::Failed; }
    explicit operator bool() const { return IsOk(); }
    T& operator*() { return *record; }
    const T& operator*() const { return *record; }
    T* operator->() { return &*record; }
    const T* operator->() const { return &*record; }
};

namespace json_detail {

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool kIsVector = false;
template <class T, class A>
inline constexpr bool kIsVector<std::vector<T, A>> = true;
template <class T>
inline constexpr bool kIsArray = false;
template <class T, size_t N>
inline constexpr bool kIsArray<std::array<T, N>> = true;
template <class T>
inline constexpr bool kUnsupported = false;

// A failure, with the path to the value that caused it built up on the way out.
struct ReadError {
    std::string message;
    std::string path;

    void Within(std::string_view field) {
        if (path.empty() || path[0] == '[')
            path.insert(0, field);
        else
            path.insert(0, std::string(field) + ".");
    }
    void AtIndex(size_t index) {
        std::string step(1, '[');
        step.append(std::to_string(index)).push_back(']');
        path.insert(0, path.empty() || path[0] == '[' ? step : step + ".");
    }
    std::string Text() const { return path.empty() ? message : message + " (field " + path + ")"; }
};

template <class T>
bool Read(const JsonValue& value, T& out, ReadError& error);

// Whether `n` bytes (at most 32) at `a` and `b` are the same: a word at a time, the first and last
// words overlapping, with no call (keys are short).
inline bool SameBytes(const char* a, const char* b, size_t n) {
    auto word = [](const char* p) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    auto half = [](const char* p) {
        uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    if (n >= 8) {
        uint64_t diff = (word(a) ^ word(b)) | (word(a + n - 8) ^ word(b + n - 8));
        if (n > 16) diff |= (word(a + 8) ^ word(b + 8)) | (word(a + n - 16) ^ word(b + n - 16));
        return diff == 0;
    }
    if (n >= 4) return ((half(a) ^ half(b)) | (half(a + n - 4) ^ half(b + n - 4))) == 0;
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Where a key finds its field: the record's names in a table built at compile time from its
// Fields() list, looked up first at the field after the one found last (servers send the
// members in the listed order, so that guess is nearly always right) and otherwise by a hash of
// the key's length and a few of its bytes, probing a table twice the list's size.
template <class T>
struct FieldTable {
    static constexpr auto kList = T::Fields();
    static constexpr size_t kCount = std::tuple_size_v<std::remove_const_t<decltype(kList)>>;
    static constexpr size_t kNotFound = kCount;

    template <size_t... I>
    static constexpr std::array<std::string_view, kCount> Names(std::index_sequence<I...>) {
        return {std::get<I>(kList).name...};
    }
    static constexpr std::array<std::string_view, kCount> kNames =
        Names(std::make_index_sequence<kCount>{});

    static constexpr size_t kSlots = [] {
        size_t n = 4;
        while (n < 2 * kCount) n *= 2;
        return n;
    }();
    static constexpr size_t Hash(std::string_view key) {
        const size_t n = key.size();
        size_t h = n * 0x9E3779B1u;
        if (n > 0) {
            h ^= size_t(static_cast<unsigned char>(key[0])) * 0x85EBCA77u;
            h ^= size_t(static_cast<unsigned char>(key[n - 1])) * 0xC2B2AE3Du;
            h ^= size_t(static_cast<unsigned char>(key[n / 2])) * 0x27D4EB2Fu;
        }
        return (h ^ (h >> 15)) & (kSlots - 1);
    }
    // Each slot holds a field's index + 1, or 0 when empty.
    static constexpr std::array<uint16_t, kSlots> kSlotsTable = [] {
        std::array<uint16_t, kSlots> slots{};
        for (size_t i = 0; i < kCount; ++i) {
            size_t at = Hash(kNames[i]);
            while (slots[at] != 0) at = (at + 1) & (kSlots - 1);
            slots[at] = uint16_t(i + 1);
        }
        return slots;
    }();
    static constexpr bool NamesAreUnique() {
        for (size_t i = 0; i < kCount; ++i)
            for (size_t j = i + 1; j < kCount; ++j)
                if (kNames[i] == kNames[j]) return false;
        return true;
    }
    static_assert(NamesAreUnique(), "a record lists one JSON key twice");
    static_assert(kCount < 65535, "too many fields for one record");

    // Each name copied into 32 bytes, so that the word reads of a comparison stay inside it.
    struct PaddedName {
        char bytes[32] = {};
    };
    static constexpr std::array<PaddedName, kCount> kPadded = [] {
        std::array<PaddedName, kCount> padded{};
        for (size_t i = 0; i < kCount; ++i)
            for (size_t k = 0; k < kNames[i].size() && k < 32; ++k)
                padded[i].bytes[k] = kNames[i][k];
        return padded;
    }();

    static bool Same(std::string_view key, size_t field) {
        const size_t n = key.size();
        if (n != kNames[field].size()) return false;
        if (n > 32) return std::memcmp(key.data(), kNames[field].data(), n) == 0;
        return SameBytes(key.data(), kPadded[field].bytes, n);
    }
    static size_t Find(std::string_view key, size_t guess) {
        if (guess < kCount && Same(key, guess)) return guess;
        for (size_t at = Hash(key);; at = (at + 1) & (kSlots - 1)) {
            const size_t slot = kSlotsTable[at];
            if (slot == 0) return kNotFound;
            if (Same(key, slot - 1)) return slot - 1;
        }
    }
};

template <class T, size_t I>
bool ReadFieldAt(const JsonValue& member, T& record, ReadError& error) {
    constexpr auto& field = std::get<I>(FieldTable<T>::kList);
    if (member.IsNull()) return true;
    if (Read(member, record.*field.member, error)) return true;
    error.Within(field.name);
    return false;
}

// Reads `member` into field `index`: a switch the compiler builds from the list, so that each
// field's read is inlined in its case instead of reached through a pointer.
template <class T, size_t... I>
bool ReadFieldNumber(size_t index, const JsonValue& member, T& record, ReadError& error,
                     std::index_sequence<I...>) {
    bool ok = true;
    ((index == I ? (ok = ReadFieldAt<T, I>(member, record, error), true) : false) || ...);
    return ok;
}

// Each member is read once, in the body's order, into the field of its key; keys the record
// does not list are passed over, and a key sent twice counts the first time only.
template <class T>
bool ReadRecord(const JsonValue& value, T& out, ReadError& error) {
    if (!value.IsObject()) {
        error.message =
            std::string("[json.exception.type_error.302] type must be object, but is ") +
            value.TypeName();
        return false;
    }
    using Table = FieldTable<T>;
    std::array<uint64_t, (Table::kCount + 63) / 64 + 1> seen{};
    size_t guess = 0;
    JsonMemberWalk walk(value);
    constexpr size_t kBatch = 24;
    // Left uninitialised: the walk writes each member it hands out (zeroing a batch per record
    // cost more than the keys' lookups).
    alignas(JsonMember) unsigned char storage[kBatch * sizeof(JsonMember)];
    JsonMember* batch = reinterpret_cast<JsonMember*>(storage);
    while (size_t n = walk.Next(batch, kBatch)) {
        for (size_t k = 0; k < n; ++k) {
            const size_t i = Table::Find(batch[k].key, guess);
            if (i == Table::kNotFound) continue;
            const uint64_t bit = uint64_t(1) << (i % 64);
            if (seen[i / 64] & bit) continue;
            seen[i / 64] |= bit;
            guess = i + 1;
            if (!ReadFieldNumber(i, batch[k].value, out, error,
                                 std::make_index_sequence<Table::kCount>{}))
                return false;
        }
    }
    return true;
}

template <class Slot>
bool ReadElement(const JsonValue& list, JsonCursor& cursor, size_t index, Slot& slot,
                 ReadError& error) {
    JsonValue element = list.Element(index, cursor);
    if (element.IsNull() || Read(element, slot, error)) return true;
    error.AtIndex(index);
    return false;
}

template <class T>
bool ReadList(const JsonValue& value, T& out, ReadError& error) {
    if (!value.IsArray()) {
        error.message = std::string("[json.exception.type_error.302] type must be array, but is ") +
                        value.TypeName();
        return false;
    }
    JsonCursor cursor;
    if constexpr (kIsVector<T>) {
        out.clear();
        const size_t size = value.Size();
        out.reserve(size);
        for (size_t i = 0; i < size; ++i) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool element = false;  // std::vector<bool> has no bool&
                if (!ReadElement(value, cursor, i, element, error)) return false;
                out.push_back(element);
            } else {
                // Read in place: a record of many texts costs a move per field otherwise.
                if (!ReadElement(value, cursor, i, out.emplace_back(), error)) return false;
            }
        }
    } else {
        for (size_t i = 0; i < value.Size() && i < out.size(); ++i)
            if (!ReadElement(value, cursor, i, out[i], error)) return false;
    }
    return true;
}

template <class T>
bool Read(const JsonValue& value, T& out, ReadError& error) {
    // A scalar's reader says what did not fit; the error keeps it for the field path.
    if constexpr (std::is_same_v<T, bool>) {
        return value.ReadBool(out, error.message);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        int64_t v = 0;
        if (!value.ReadInteger(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                               int(sizeof(T) * 8), error.message))
            return false;
        out = T(v);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        uint64_t v = 0;
        if (!value.ReadUnsigned(v, std::numeric_limits<T>::max(), int(sizeof(T) * 8),
                                error.message))
            return false;
        out = T(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        if (!value.ReadNumber(v, double(std::numeric_limits<T>::max()), int(sizeof(T) * 8),
                              error.message))
            return false;
        out = T(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.ReadString(out, error.message);
    } else if constexpr (kIsOptional<T>) {
        out.emplace();
        return Read(value, *out, error);
    } else if constexpr (kIsVector<T> || kIsArray<T>) {
        return ReadList(value, out, error);
    } else if constexpr (JsonRecord<T>) {
        return ReadRecord(value, out, error);
    } else {
        static_assert(kUnsupported<T>, "the record mapper has no rule for this field type");
        return false;
    }
}

template <class T>
void Write(JsonWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        writer.Integer(value);
    } else if constexpr (std::is_integral_v<T>) {
        writer.Unsigned(value);
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Number(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        writer.Number(double(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (kIsOptional<T>) {
        if (value)
            Write(writer, *value);
        else
            writer.Null();
    } else if constexpr (kIsVector<T> || kIsArray<T>) {
        writer.BeginArray();
        for (const auto& element : value) Write(writer, element);
        writer.EndArray();
    } else if constexpr (JsonRecord<T>) {
        writer.BeginObject();
        std::apply(
            [&](const auto&... field) {
                ((writer.Key(field.name), Write(writer, value.*field.member)), ...);
            },
            T::Fields());
        writer.EndObject();
    } else {
        static_assert(kUnsupported<T>, "the record mapper has no rule for this field type");
    }
}

}  // namespace json_detail

namespace json_detail {

template <class T>
JsonResult<T> FromJsonText(std::string_view text, size_t readableAfter) {
    JsonResult<T> result;
    try {
        JsonDocument document;
        if (Status parsed = document.Parse(text, readableAfter); !parsed) {
            result.status = JsonStatus::Failed;
            result.message = std::move(parsed.message);
            return result;
        }
        if (document.IsEmpty()) return result;
        T record{};
        ReadError error;
        if (!ReadRecord(document.Root(), record, error)) {
            result.status = JsonStatus::Failed;
            result.message = error.Text();
            return result;
        }
        result.status = JsonStatus::Ok;
        result.record = std::move(record);
    } catch (const std::exception& e) {  // out of memory while filling the record
        result = {JsonStatus::Failed, std::nullopt, e.what()};
    }
    return result;
}

}  // namespace json_detail

// Reads a record from a JSON body; see the rules above.
template <JsonRecord T>
JsonResult<T> FromJson(std::string_view text) {
    return json_detail::FromJsonText<T>(text, 0);
}

// The same from a string whose spare capacity lets the parser read past the text's end, as it
// does by blocks: such a body is parsed where it lies instead of being copied first (answers of
// the HTTP client keep that room).
template <JsonRecord T, class S>
requires std::same_as<S, std::string> JsonResult<T> FromJson(const S& text) {
    return json_detail::FromJsonText<T>(text, text.capacity() - text.size());
}

// Writes a record as one compact JSON object, fields in their listed order.
template <JsonRecord T>
std::string ToJson(const T& record) {
    JsonWriter writer;
    json_detail::Write(writer, record);
    return writer.Take();
}

}  // namespace engine
