// The depth cap sits between RapidJSON's reader and the document it fills: the reader stops at
// the first container that opens too deep, and the document drops what it had built.
#include "engine/base/JsonParse.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace engine {

namespace {

// Forwards every event to the document, counting open containers.
class DepthLimit {
public:
    DepthLimit(rapidjson::Document& document, int maxDepth) : document_(document), maxDepth_(maxDepth) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(int64_t i) { return document_.Int64(i); }
    bool Uint64(uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return document_.Key(text, length, copy); }
    bool StartObject() { return open() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) { return close() && document_.EndObject(members); }
    bool StartArray() { return open() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return close() && document_.EndArray(elements); }

    bool tooDeep() const { return tooDeep_; }

private:
    bool open() {
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }
    bool close() {
        --depth_;
        return true;
    }

    rapidjson::Document& document_;
    int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

bool parseJson(const char* text, size_t size, rapidjson::Document& document, std::string& error, int maxDepth) {
    document.SetNull();
    error.clear();
    rapidjson::ParseResult result;
    DepthLimit limit(document, maxDepth);
    auto parse = [&](rapidjson::Document& target) {
        (void)target;  // filled through `limit`
        rapidjson::MemoryStream bytes(text ? text : "", text ? size : 0);
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(bytes, limit);
        // The reader takes a NUL byte for the end of the text; anything after it is still text.
        if (!result.IsError() && bytes.Tell() < size)
            result.Set(rapidjson::kParseErrorDocumentRootNotSingular, bytes.Tell());
        return !result.IsError();
    };
    document.Populate(parse);
    if (!result.IsError()) return true;
    document.SetNull();
    const char* why = limit.tooDeep() ? "nested too deeply" : rapidjson::GetParseError_En(result.Code());
    error = std::string(why) + " at byte " + std::to_string(result.Offset());
    return false;
}

}  // namespace engine
