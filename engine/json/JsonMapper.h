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
#include <cstdint>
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

template <class Record, class R, class M>
bool ReadField(const JsonValue& object, JsonCursor& cursor, Record& record,
               const JsonField<R, M>& field, ReadError& error) {
    JsonValue member = object.Member(field.name, cursor);
    if (member.IsAbsent() || member.IsNull()) return true;
    if (Read(member, record.*field.member, error)) return true;
    error.Within(field.name);
    return false;
}

template <class T>
bool ReadRecord(const JsonValue& value, T& out, ReadError& error) {
    if (!value.IsObject()) {
        error.message =
            std::string("[json.exception.type_error.302] type must be object, but is ") +
            value.TypeName();
        return false;
    }
    JsonCursor cursor;
    return std::apply(
        [&](const auto&... field) { return (ReadField(value, cursor, out, field, error) && ...); },
        T::Fields());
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
    auto kept = [&error](Status read) {
        if (!read) error.message = std::move(read.message);
        return read.ok;
    };
    if constexpr (std::is_same_v<T, bool>) {
        return kept(value.ReadBool(out));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        int64_t v = 0;
        if (!kept(value.ReadInteger(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                    int(sizeof(T) * 8))))
            return false;
        out = T(v);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        uint64_t v = 0;
        if (!kept(value.ReadUnsigned(v, std::numeric_limits<T>::max(), int(sizeof(T) * 8))))
            return false;
        out = T(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        if (!kept(value.ReadNumber(v, double(std::numeric_limits<T>::max()), int(sizeof(T) * 8))))
            return false;
        out = T(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return kept(value.ReadString(out));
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

// Reads a record from a JSON body; see the rules above.
template <JsonRecord T>
JsonResult<T> FromJson(std::string_view text) {
    JsonResult<T> result;
    try {
        JsonDocument document;
        if (Status parsed = document.Parse(text); !parsed) {
            result.status = JsonStatus::Failed;
            result.message = std::move(parsed.message);
            return result;
        }
        if (document.IsEmpty()) return result;
        T record{};
        json_detail::ReadError error;
        if (!json_detail::ReadRecord(document.Root(), record, error)) {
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

// Writes a record as one compact JSON object, fields in their listed order.
template <JsonRecord T>
std::string ToJson(const T& record) {
    JsonWriter writer;
    json_detail::Write(writer, record);
    return writer.Take();
}

}  // namespace engine
