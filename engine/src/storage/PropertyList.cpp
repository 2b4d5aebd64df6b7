// Reading and writing XML property lists through pugixml. Conversion works on the parsed DOM;
// the recursion is bounded by PropertyList::kMaxDepth. Every value built is autoreleased, so a
// parse that fails half-way leaves nothing behind once the frame's pool drains.
#include "engine/storage/PropertyList.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Values.h"

namespace engine {

namespace {

// Converts between property-list XML and the engine's value objects. Reading starts in parse,
// which checks the document's shape and unwraps <plist>, then hands the root to Reader, whose
// value method picks a branch by element name and recurses through dictionary and array. Writing
// starts in serialize and goes through Writer, which picks the element by the object's dynamic
// type and takes scalar text from textOf. A failure deep in the tree is logged where it is found
// and passed up as null or false, so the caller gets a whole result or none.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string shortestReal(double value, int maxDigits) {
    char buffer[64];
    // Fewer digits are tried first. A double gets 15, 16, then 17: 0.1 is done at 15 as "0.1",
    // while 0.1 + 0.2 reads back unequal until 17 gives "0.30000000000000004". NaN equals nothing,
    // so it leaves the loop with the last attempt in the buffer.
    for (int digits = maxDigits - 2; digits <= maxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

class Reader {
public:
    explicit Reader(const char* origin) : origin_(origin) {}

    Ref* value(const pugi::xml_node& node, int depth) {
        // The root has depth 0 and each container adds one, so a value at exactly kMaxDepth is
        // still accepted. Writer counts the same way, which keeps what it writes readable.
        if (depth > PropertyList::kMaxDepth) return fail("nested deeper than %d levels", PropertyList::kMaxDepth);
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return dictionary(node, depth);
        if (std::strcmp(name, "array") == 0) return array(node, depth);
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // Even <true> </true> is refused, because parse keeps a lone blank as a child node.
            if (node.first_child()) return fail("<%s/> must be empty", name);
            return Bool::create(name[0] == 't');
        }
        std::string text;
        if (!textOf(node, text)) return nullptr;
        // Dates and data stay plain, untrimmed text. Their element name is not kept, so writing
        // them back gives <string>.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
            return String::create(std::move(text));
        }
        // Numbers are trimmed first, since trailing blanks would trip the end-of-text checks in
        // integer and real.
        if (std::strcmp(name, "integer") == 0) return integer(trimmed(text));
        if (std::strcmp(name, "real") == 0) return real(trimmed(text));
        return fail("unknown element <%s>", name);
    }

private:
    // The format attribute counts the hidden this as argument 1, hence 2 and 3. The null result
    // lets callers log and leave in one return statement.
    Ref* fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char reason[160];
        va_list args;
        va_start(args, format);
        std::vsnprintf(reason, sizeof reason, format, args);
        va_end(args);
        engine::log("property list %s: %s", origin_, reason);
        return nullptr;
    }

    // The character data of a scalar element; element children make it malformed.
    bool textOf(const pugi::xml_node& node, std::string& out) {
        // Text can arrive in several nodes, so the pieces are joined: a<![CDATA[b]]>c reads as
        // "abc".
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                out += child.value();
            } else if (child.type() == pugi::node_element) {
                fail("<%s> holds an element <%s>", node.name(), child.name());
                return false;
            }
        }
        return true;
    }

    Ref* integer(const std::string& text) {
        if (text.empty()) return fail("empty <integer>");
        // strtoll sets errno on overflow but never clears it, so an old ERANGE would be mistaken
        // for this call's.
        errno = 0;
        char* end = nullptr;
        long long value = std::strtoll(text.c_str(), &end, 10);
        if (*end != '\0') return fail("<integer> is not a number");
        // A whole number that doesn't fit an int becomes a Double instead of failing: 3000000000
        // is above 2147483647. Callers must expect either type from an <integer>.
        if (errno == ERANGE || value > INT_MAX || value < INT_MIN) {
            return Double::create(std::strtod(text.c_str(), nullptr));
        }
        return Integer::create(static_cast<int>(value));
    }

    Ref* real(const std::string& text) {
        if (text.empty()) return fail("empty <real>");
        char* end = nullptr;
        // strtod also takes "inf" and "nan", so non-finite values written by textOf can be read
        // back.
        double value = std::strtod(text.c_str(), &end);
        if (*end != '\0') return fail("<real> is not a number");
        return Double::create(value);
    }

    // Each round consumes two elements, a <key> and the next element as its value, skipping other
    // nodes between them. One bad pair gives up the whole dictionary.
    Ref* dictionary(const pugi::xml_node& node, int depth) {
        Dictionary* dict = Dictionary::create();
        pugi::xml_node child = node.first_child();
        for (; child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") != 0)
                return fail("<dict> holds <%s> where a <key> belongs", child.name());
            std::string key;
            if (!textOf(child, key)) return nullptr;
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            if (!valueNode) return fail("<key> without a value");
            Ref* item = value(valueNode, depth + 1);
            if (!item) return nullptr;
            dict->setObject(item, key);
            // Stepping onto the value lets the loop's next_sibling move past it; otherwise the
            // value would be checked as a <key> and refused.
            child = valueNode;
        }
        return dict;
    }

    Ref* array(const pugi::xml_node& node, int depth) {
        Array* list = Array::create();
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            Ref* item = value(child, depth + 1);
            if (!item) return nullptr;
            list->addObject(item);
        }
        return list;
    }

    // Borrowed and used only for log messages; the text must outlive the Reader.
    const char* origin_;
};

class Writer {
public:
    // The node is a light handle passed by value, so appending to it changes the shared document.
    // On failure the nodes already added stay there, and serialize drops the document.
    bool value(pugi::xml_node parent, const Ref* object, int depth) {
        if (depth > PropertyList::kMaxDepth) return fail("nested deeper than the readable limit");
        if (auto* dict = dynamic_cast<const Dictionary*>(object)) {
            pugi::xml_node node = parent.append_child("dict");
            for (const auto& [key, item] : dict->items()) {
                // The key goes in just before its value under the same <dict>, the pairing
                // Reader::dictionary relies on.
                node.append_child("key").append_child(pugi::node_pcdata).set_value(key.c_str());
                if (!value(node, item, depth + 1)) return false;
            }
            return true;
        }
        if (auto* list = dynamic_cast<const Array*>(object)) {
            pugi::xml_node node = parent.append_child("array");
            for (const Ref* item : list->items()) {
                if (!value(node, item, depth + 1)) return false;
            }
            return true;
        }
        if (auto* flag = dynamic_cast<const Bool*>(object)) {
            parent.append_child(flag->getValue() ? "true" : "false");
            return true;
        }
        const char* element = nullptr;
        if (dynamic_cast<const String*>(object))
            element = "string";
        else if (dynamic_cast<const Integer*>(object))
            element = "integer";
        else if (dynamic_cast<const Double*>(object) || dynamic_cast<const Float*>(object))
            element = "real";
        // A null item ends here too, since each cast above gives null for it.
        if (!element) return fail("holds a value that has no property-list form");
        std::string text = PropertyList::textOf(object);
        pugi::xml_node node = parent.append_child(element);
        // Empty text gets no child node; Reader::textOf finds nothing in such an element and gives
        // back "".
        if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(text.c_str());
        return true;
    }

private:
    bool fail(const char* reason) {
        engine::log("property list: can't write: %s", reason);
        return false;
    }
};

// pugixml may deliver the output in several chunks, not NUL-terminated, so each is appended by its
// size.
struct StringWriter final : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

Ref* PropertyList::parse(const char* data, size_t size, const char* origin) {
    // The name is printed with %s here and in Reader, so it must not stay null.
    if (!origin) origin = "property list";
    if (!data || size == 0) {
        engine::log("property list %s: empty", origin);
        return nullptr;
    }
    pugi::xml_document document;
    // Whitespace-only text is kept when it is an element's only content, so <string> </string>
    // reads as one blank, as it was written.
    pugi::xml_parse_result result =
        document.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!result) {
        engine::log("property list %s: malformed XML at byte %lld: %s", origin, static_cast<long long>(result.offset),
                    result.description());
        return nullptr;
    }
    pugi::xml_node root = document.document_element();
    int elements = 0;
    // pugixml accepts several top-level elements and document_element returns the first, so
    // without this count the others would be ignored silently.
    for (pugi::xml_node node : document.children()) elements += node.type() == pugi::node_element ? 1 : 0;
    if (elements > 1) {
        engine::log("property list %s: more than one root element", origin);
        return nullptr;
    }
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node inner = root.first_child();
        while (inner && inner.type() != pugi::node_element) inner = inner.next_sibling();
        if (!inner) {
            engine::log("property list %s: <plist> holds no value", origin);
            return nullptr;
        }
        // Inside <plist> a scalar may be the root as well; without the wrapper only <dict> or
        // <array> is accepted.
        root = inner;
    } else if (std::strcmp(root.name(), "dict") != 0 && std::strcmp(root.name(), "array") != 0) {
        engine::log("property list %s: root element <%s> is not a property list", origin, root.name());
        return nullptr;
    }
    return Reader(origin).value(root, 0);
}

Dictionary* PropertyList::parseDictionary(const char* data, size_t size, const char* origin) {
    Ref* root = parse(data, size, origin);
    if (!root) return nullptr;
    auto* dict = dynamic_cast<Dictionary*>(root);
    // The origin is defaulted again because parse replaced only its own copy of the pointer.
    if (!dict) engine::log("property list %s: the root is not a <dict>", origin ? origin : "property list");
    return dict;
}

std::string PropertyList::serialize(const Ref* root) {
    if (!root) {
        engine::log("property list: can't write an empty root");
        return "";
    }
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    if (!Writer().value(plist, root, 0)) return "";
    StringWriter out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    // A reader folds a raw carriage return into a line feed, so it is written as a character
    // reference. The writer itself only ever emits "\n" line ends, so every raw "\r" in its
    // output belongs to a key or a string.
    std::string text;
    text.reserve(out.text.size());
    // This runs on the saved text because a reference placed in a node would have its "&" escaped
    // on saving. "a\rb" comes out as "a&#13;b".
    for (char c : out.text) {
        if (c == '\r')
            text += "&#13;";
        else
            text += c;
    }
    return text;
}

std::string PropertyList::textOf(const Ref* value) {
    if (auto* text = dynamic_cast<const String*>(value)) return text->getString();
    if (auto* number = dynamic_cast<const Integer*>(value)) return std::to_string(number->getValue());
    if (auto* real = dynamic_cast<const Double*>(value)) return shortestReal(real->getValue(), 17);
    if (auto* real = dynamic_cast<const Float*>(value)) return shortestReal(real->getValue(), 9);
    if (auto* flag = dynamic_cast<const Bool*>(value)) return flag->getValue() ? "true" : "false";
    // Containers, null and other types give "", the same as an empty String, so Writer::value
    // settles the type before calling.
    return "";
}

}  // namespace engine
