// Writes compact JSON text as a stream of calls, for the record mapper. Strings come out as valid
// UTF-8 (a broken byte sequence becomes U+FFFD), numbers in their shortest exact form.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    // The next member's name; the call after it writes its value.
    void Key(std::string_view name);
    void BeginArray();
    void EndArray();

    void Null();
    void Bool(bool value);
    void Integer(int64_t value);
    void Unsigned(uint64_t value);
    // Shortest text that reads back as the same value; NaN and infinities, which JSON cannot
    // hold, are written as null.
    void Number(double value);
    void Number(float value);
    void String(std::string_view value);

    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    void BeforeValue();
    void Quoted(std::string_view value);
    template <class T>
    void WriteFloating(T value);

    std::string out_;
    std::vector<bool> hasItems_;  // per open container: something written already
    bool afterKey_ = false;
};

}  // namespace engine
