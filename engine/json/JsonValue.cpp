// Typed reads over nlohmann's values, without exceptions and with its error wording.
#include "engine/json/JsonValue.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

const json& Node(const void* node) {
    return *static_cast<const json*>(node);
}

std::string TypeMismatch(const char* wanted, const char* actual) {
    return std::string("[json.exception.type_error.302] type must be ") + wanted + ", but is " +
           actual;
}

std::string OutOfRange(const json& j, int bits, const char* kind) {
    return "number " + j.dump() + " is out of range for a " + std::to_string(bits) + "-bit " + kind;
}

}  // namespace

bool JsonValue::IsNull() const {
    return node_ && Node(node_).is_null();
}
bool JsonValue::IsObject() const {
    return node_ && Node(node_).is_object();
}
bool JsonValue::IsArray() const {
    return node_ && Node(node_).is_array();
}
const char* JsonValue::TypeName() const {
    return node_ ? Node(node_).type_name() : "absent";
}

JsonValue JsonValue::Member(std::string_view key) const {
    if (!IsObject()) return {};
    const json& j = Node(node_);
    auto it = j.find(key);
    return it == j.end() ? JsonValue() : JsonValue(&*it);
}

size_t JsonValue::Size() const {
    return IsArray() ? Node(node_).size() : 0;
}

JsonValue JsonValue::Element(size_t index) const {
    if (index >= Size()) return {};
    return JsonValue(&Node(node_)[index]);
}

bool JsonValue::ReadBool(bool& out, std::string& error) const {
    const json& j = Node(node_);
    if (!j.is_boolean()) {
        error = TypeMismatch("boolean", j.type_name());
        return false;
    }
    out = *j.get_ptr<const json::boolean_t*>();
    return true;
}

bool JsonValue::ReadInteger(int64_t& out, int64_t min, int64_t max, int bits,
                            std::string& error) const {
    const json& j = Node(node_);
    if (j.is_number_unsigned()) {
        uint64_t u = *j.get_ptr<const json::number_unsigned_t*>();
        if (max < 0 || u > uint64_t(max)) {
            error = OutOfRange(j, bits, "integer");
            return false;
        }
        out = int64_t(u);
        return true;
    }
    if (j.is_number_integer()) {
        int64_t i = *j.get_ptr<const json::number_integer_t*>();
        if (i < min || i > max) {
            error = OutOfRange(j, bits, "integer");
            return false;
        }
        out = i;
        return true;
    }
    if (j.is_number_float()) {
        double d = *j.get_ptr<const json::number_float_t*>();
        if (!std::isfinite(d) || std::trunc(d) != d) {
            error = "number " + j.dump() + " is not a whole number";
            return false;
        }
        // double(max) + 1 is exact for 32 bits and rounds to 2^63 for 64: both are the bound.
        if (d < double(min) || d >= double(max) + 1.0) {
            error = OutOfRange(j, bits, "integer");
            return false;
        }
        out = int64_t(d);
        return true;
    }
    error = TypeMismatch("number", j.type_name());
    return false;
}

bool JsonValue::ReadUnsigned(uint64_t& out, uint64_t max, int bits, std::string& error) const {
    const json& j = Node(node_);
    if (j.is_number_unsigned()) {
        uint64_t u = *j.get_ptr<const json::number_unsigned_t*>();
        if (u > max) {
            error = OutOfRange(j, bits, "unsigned integer");
            return false;
        }
        out = u;
        return true;
    }
    if (j.is_number_integer()) {  // the parser keeps only negative integers here
        error = OutOfRange(j, bits, "unsigned integer");
        return false;
    }
    if (j.is_number_float()) {
        double d = *j.get_ptr<const json::number_float_t*>();
        if (!std::isfinite(d) || std::trunc(d) != d) {
            error = "number " + j.dump() + " is not a whole number";
            return false;
        }
        if (d < 0 || d >= double(max) + 1.0) {
            error = OutOfRange(j, bits, "unsigned integer");
            return false;
        }
        out = uint64_t(d);
        return true;
    }
    error = TypeMismatch("number", j.type_name());
    return false;
}

bool JsonValue::ReadNumber(double& out, double maxMagnitude, int bits, std::string& error) const {
    const json& j = Node(node_);
    if (!j.is_number()) {
        error = TypeMismatch("number", j.type_name());
        return false;
    }
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > maxMagnitude) {
        error =
            "number " + j.dump() + " is out of range for a " + std::to_string(bits) + "-bit float";
        return false;
    }
    out = d;
    return true;
}

bool JsonValue::ReadString(std::string& out, std::string& error) const {
    const json& j = Node(node_);
    if (!j.is_string()) {
        error = TypeMismatch("string", j.type_name());
        return false;
    }
    out = *j.get_ptr<const json::string_t*>();
    return true;
}

}  // namespace engine
