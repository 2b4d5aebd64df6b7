// Parsing outside JSON: whole documents only, nesting capped at the limit and never deep
// enough to exhaust the stack, and an error that says what and where.
#include <gtest/gtest.h>

#include "engine/base/JsonParse.h"

namespace {

// Puts all the openers before all the closers with nothing between, so depth 2 with brackets gives
// [[]], which is valid JSON. With the object opener the innermost key has no value, so that text
// is only good for refusals that happen before the parser gets there.
std::string nested(int depth, const char* open, const char* close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

}  // namespace

TEST(JsonParse, NestingUpToTheLimitIsReadAndDeeperIsRefused) {
    rapidjson::Document document;
    std::string error;
    ASSERT_TRUE(engine::parseJson(nested(engine::kMaxJsonDepth, "[", "]"), document, error)) << error;
    EXPECT_TRUE(document.IsArray());
    struct Case {
        const char* name;
        std::string text;
    };
    // The last two cases are deep enough to exhaust the stack of a parser that recursed without a
    // limit. The open brackets are never closed, so the depth has to be reported before the end of
    // the text is reached.
    const Case refused[] = {
        {"one level too deep", nested(engine::kMaxJsonDepth + 1, "[", "]")},
        {"objects too deep", nested(engine::kMaxJsonDepth + 1, "{\"k\":", "}")},
        {"a million open brackets", std::string(1000000, '[')},
        {"a million nested objects", nested(1000000, "{\"a\":", "}")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Makes the document non-null before each case, so the null check below shows that the
        // failed parse cleared it.
        document.SetObject();
        EXPECT_FALSE(engine::parseJson(c.text, document, error));
        EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
        EXPECT_TRUE(document.IsNull());
    }
    // The last argument replaces the default limit. Only containers count as levels: the 1 inside
    // two arrays still fits a limit of 2.
    EXPECT_TRUE(engine::parseJson("[[1]]", document, error, 2));
    EXPECT_FALSE(engine::parseJson("[[[1]]]", document, error, 2));
}

TEST(JsonParse, OnlyOneWholeValueIsADocument) {
    rapidjson::Document document;
    std::string error;
    ASSERT_TRUE(engine::parseJson(R"({"name": "caf\u00e9", "n": [1, 2.5, true, null]})", document, error)) << error;
    EXPECT_STREQ(document["name"].GetString(), "café");
    EXPECT_EQ(document["n"].Size(), 4u);
    // The explicit length keeps the NUL as the ninth byte; without it the string would end at the
    // brace.
    const std::string withNul("{\"a\": 1}\0", 9);
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // Offsets count from 0. In the trailing text case the closing brace is byte 7, the space 8 and
    // the x 9. The text cut short is 11 bytes long, so its error points just past the end.
    const Case refused[] = {
        {"empty", "", "empty"},
        {"trailing text", R"({"a": 1} x)", "byte 9"},
        {"a NUL after the value", withNul, "byte 8"},
        {"cut short", R"({"a": [1, 2)", "byte 11"},
        {"not a number", R"([NaN])", "byte 1"},
        {"too big a number", R"([1e999])", "byte 1"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(engine::parseJson(c.text, document, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(document.IsNull());
    }
}
