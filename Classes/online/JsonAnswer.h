// Reading the services' JSON answers safely: the whole body is parsed with engine::parseJson
// (iterative, nesting capped: a hostile, deeply nested answer is refused and cannot overflow the
// stack), and every member is type-checked before it is read. Absent, null or wrongly typed
// members read as the defaults of the service protocol: "" for texts, 0 for numbers, an empty
// object or array.
#pragma once

#include <rapidjson/document.h>

#include "engine/base/JsonParse.h"

#include <string>

namespace Ovantis {

class JsonAnswer {
public:
    // Parses `body`; on failure logs "<logPrefix>GetParseError <reason>" and leaves an empty
    // document (a null root), so readers give defaults. Returns whether the parse succeeded.
    // Bodies nesting arrays and objects deeper than kMaxDepth are refused as parse errors.
    bool parse(const std::string& body, const char* logPrefix = "");
    static constexpr int kMaxDepth = engine::kMaxJsonDepth;
    const rapidjson::Value& root() const { return document_; }

    // Member readers on any value (a non-object reads every member as absent).
    static std::string string(const rapidjson::Value& object, const char* name);
    // A JSON integer (a float is truncated); anything else 0.
    static int integer(const rapidjson::Value& object, const char* name);
    // A member sent as decimal text ("rank": "12"); numbers are accepted too; invalid text gives 0.
    static int intFromText(const rapidjson::Value& object, const char* name);
    static double doubleFromText(const rapidjson::Value& object, const char* name);
    // The same member read strictly into `out`: a whole-number text (an optional sign, then
    // digits, within the int range) or a JSON number (truncated). False, `out` untouched, for
    // anything else: absent, "", "12abc", true, an object.
    static bool readIntFromText(const rapidjson::Value& object, const char* name, int& out);
    // The member when it is an object / array, else a shared empty one.
    static const rapidjson::Value& object(const rapidjson::Value& object, const char* name);
    static const rapidjson::Value& array(const rapidjson::Value& object, const char* name);
    static bool has(const rapidjson::Value& object, const char* name);

    // Decimal text to number as the C library reads it (leading number only; invalid gives 0).
    static int textToInt(const std::string& text);
    static double textToDouble(const std::string& text);

private:
    rapidjson::Document document_;
};

}  // namespace Ovantis
