// Text at the edge of the host: UTF-8 on our side, UTF-16 on the JVM's (Java strings are made
// and read as UTF-16 code units, never as "modified UTF-8", so Thai, emoji and even NUL
// characters cross intact), and the bounded copy of a host answer into a caller's buffer.
// Self-contained; leans on nothing.
#pragma once

#include <cstddef>
#include <string>

namespace platform::host {

// Malformed UTF-8 (stray continuation bytes, overlong forms, surrogates, truncated sequences)
// becomes U+FFFD, one per bad sequence.
std::u16string utf8ToUtf16(const std::string& text);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(const std::u16string& text);
std::string utf16ToUtf8(const char16_t* units, size_t count);

// Copies `text` into `buffer` of `size` bytes, always NUL-terminated. The first byte is set to 0
// before anything else, so a caller sees an empty text when nothing fits. A text too long is cut
// at the last whole UTF-8 character that fits. Returns the bytes copied (without the NUL).
size_t copyBounded(const std::string& text, char* buffer, size_t size);

}  // namespace platform::host
