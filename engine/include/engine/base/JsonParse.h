// Parsing JSON that comes from outside (files, answers): RapidJSON's iterative parser, so no
// nesting can overflow the stack, and a cap on the nesting, so no document is deeper than what
// reads it expects. Every JSON file and answer the game reads goes through here.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace engine {

// No file or answer of the game nests arrays and objects anywhere near this deep.
constexpr int kMaxJsonDepth = 64;

// Parses the whole of `text` into `document`. False when it is not one valid JSON value or
// nests deeper than `maxDepth`; `error` then says why and where ("... at byte N"), and
// `document` is left null.
bool parseJson(const char* text, size_t size, rapidjson::Document& document, std::string& error,
               int maxDepth = kMaxJsonDepth);
inline bool parseJson(const std::string& text, rapidjson::Document& document, std::string& error,
                      int maxDepth = kMaxJsonDepth) {
    return parseJson(text.data(), text.size(), document, error, maxDepth);
}

}  // namespace engine
