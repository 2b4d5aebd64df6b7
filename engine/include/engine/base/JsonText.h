// Writing text as a JSON string by hand (reports and dumps built without a JSON library):
// quotes, backslashes and control characters escaped, and bytes that are not valid UTF-8 turned
// into U+FFFD, so the result is always valid JSON.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Appends `text` to `out` as a quoted JSON string.
void appendJsonString(std::string& out, const std::string& text);
// Length of the valid UTF-8 sequence that starts at `i`, or 0 when the byte there starts none
// (overlong forms, surrogates and code points past U+10FFFF are not valid).
size_t utf8SequenceLength(const std::string& text, size_t i);

}  // namespace engine
