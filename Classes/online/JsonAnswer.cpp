// JsonAnswer: defensive member reads over RapidJSON documents.
#include "online/JsonAnswer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"

namespace Ovantis {

namespace {
// Static, so the references that object() hands out stay valid after the call; const, because all
// callers share the one value.
const rapidjson::Value& emptyObject() {
    static const rapidjson::Value value(rapidjson::kObjectType);
    return value;
}
const rapidjson::Value& emptyArray() {
    static const rapidjson::Value value(rapidjson::kArrayType);
    return value;
}
// A value that is no object, a missing member and a JSON null all give none, so the readers treat
// them alike. The order of the tests matters: RapidJSON asserts when HasMember is asked of a
// non-object or when operator[] names a missing member.
const rapidjson::Value* find(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject() || !object.HasMember(name)) return nullptr;
    const rapidjson::Value& value = object[name];
    return value.IsNull() ? nullptr : &value;
}
int clampToInt(double value) {
    // Not-a-number fails both comparisons below and would reach the cast, which is undefined for
    // it, as it is for values outside the int range. So 3e9 becomes INT_MAX and 2.9 becomes 2.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

bool JsonAnswer::parse(const std::string& body, const char* logPrefix) {
    // No service answer nests deeply; a body that does is hostile or broken and is refused whole.
    std::string error;
    if (engine::parseJson(body, document_, error, kMaxDepth)) return true;
    engine::log("%sGetParseError %s\n", logPrefix ? logPrefix : "", error.c_str());
    return false;
}

bool JsonAnswer::has(const rapidjson::Value& object, const char* name) { return find(object, name) != nullptr; }

std::string JsonAnswer::string(const rapidjson::Value& object, const char* name) {
    const auto* value = find(object, name);
    if (!value || !value->IsString()) return "";
    // The length is passed along so that a text with a zero character inside is kept whole.
    return std::string(value->GetString(), value->GetStringLength());
}

int JsonAnswer::integer(const rapidjson::Value& object, const char* name) {
    const auto* value = find(object, name);
    if (!value || !value->IsNumber()) return 0;
    if (value->IsInt()) return value->GetInt();
    // Reached by fractions and by numbers beyond int: 2.7 gives 2 and 3000000000 gives INT_MAX.
    return clampToInt(value->GetDouble());
}

int JsonAnswer::intFromText(const rapidjson::Value& object, const char* name) {
    const auto* value = find(object, name);
    if (!value) return 0;
    // Accepts the number in either form: "12" and 12 both give 12. A member of another type falls
    // through to integer() and gives 0.
    if (value->IsString()) return textToInt(std::string(value->GetString(), value->GetStringLength()));
    return integer(object, name);
}

double JsonAnswer::doubleFromText(const rapidjson::Value& object, const char* name) {
    const auto* value = find(object, name);
    if (!value) return 0;
    if (value->IsString()) return textToDouble(std::string(value->GetString(), value->GetStringLength()));
    return value->IsNumber() ? value->GetDouble() : 0;
}

// Stricter than intFromText: "12a" is 12 there but refused here, and out keeps its old value on
// each false return. This lets a caller tell a real 0 from an absent or malformed one.
bool JsonAnswer::readIntFromText(const rapidjson::Value& object, const char* name, int& out) {
    const auto* value = find(object, name);
    if (!value) return false;
    if (value->IsNumber()) {
        // JSON numbers are clamped by integer(), whereas a number written as text that does not
        // fit is refused below.
        out = integer(object, name);
        return true;
    }
    if (!value->IsString()) return false;
    const std::string text(value->GetString(), value->GetStringLength());
    // Index of the first digit: 1 after a sign, otherwise 0. An empty text and a lone "-" both
    // have a size equal to it and are refused.
    const size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would look
    // like a failure. The comparisons with INT_MAX and INT_MIN catch values that fit a 64-bit long
    // but not an int.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed > INT_MAX || parsed < INT_MIN) return false;
    out = static_cast<int>(parsed);
    return true;
}

const rapidjson::Value& JsonAnswer::object(const rapidjson::Value& object, const char* name) {
    const auto* value = find(object, name);
    // Falling back to a shared empty object lets lookups be chained without null checks; each read
    // on it gives its default.
    return value && value->IsObject() ? *value : emptyObject();
}

const rapidjson::Value& JsonAnswer::array(const rapidjson::Value& object, const char* name) {
    const auto* value = find(object, name);
    return value && value->IsArray() ? *value : emptyArray();
}

int JsonAnswer::textToInt(const std::string& text) {
    errno = 0;
    // Reads the leading number and ignores the rest: "12abc" gives 12, "abc" and "" give 0.
    long value = std::strtol(text.c_str(), nullptr, 10);
    // Overflow goes to the limit on the side of the sign, as strtol itself returns the largest or
    // smallest long.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return value > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(value);
}

double JsonAnswer::textToDouble(const std::string& text) {
    double value = std::strtod(text.c_str(), nullptr);
    // "inf", "nan" and an overflow such as "1e999" become 0, so callers get a finite number.
    return std::isfinite(value) ? value : 0;
}

}  // namespace Ovantis
