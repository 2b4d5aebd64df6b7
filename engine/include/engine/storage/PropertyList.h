// XML property lists: the text tables, atlases and small data files of the game.
// Element mapping: <dict> -> Dictionary (keys in document order), <array> -> Array, <string> -> String,
// <integer> -> Integer (a value outside the int range becomes Double), <real> -> Double,
// <true/> and <false/> -> Bool, <date> and <data> -> String holding the element's text (so they
// are written back as <string>). Strings can't hold NUL bytes (XML has no form for them).
// Game code that reads every value as text can use `PropertyList::textOf`, which gives the
// text of a String, Integer, Double or Bool alike. Leans on pugixml; the parse never throws
// and never crashes on bad bytes (it is fuzzed), it gives none with a log line.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class Ref;
class Dictionary;

class PropertyList {
public:
    // The root value of a property-list document (autoreleased), or none when the bytes are not
    // one. A document is <plist> holding one value; a bare <dict> or <array> root is accepted too.
    // `origin` only names the source in log lines.
    static Ref* parse(const char* data, size_t size, const char* origin = "property list");
    // As `parse`, but the root must be a <dict>.
    static Dictionary* parseDictionary(const char* data, size_t size, const char* origin = "property list");

    // The XML text of `root` (Dictionary, Array, String, Integer, Float, Double or Bool, nested),
    // or "" with a log line when it holds anything else.
    static std::string serialize(const Ref* root);

    // The text form of a scalar value: the string itself, "12", "2.5", "true"; "" for anything else.
    static std::string textOf(const Ref* value);

    // Nesting deeper than this is refused, so hostile input can't exhaust the stack.
    static constexpr int kMaxDepth = 256;
};

}  // namespace engine
