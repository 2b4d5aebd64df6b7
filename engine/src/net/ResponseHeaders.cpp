/*
 * Builds the header block line by line, then answers lookups by scanning it in arrival order.
 */
#include "net/ResponseHeaders.h"

#include <strings.h>

namespace engine::net {

void ResponseHeaders::addLine(const char* data, size_t size) {
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        lines_.clear();
        ended_ = false;
    }
    // Checked apart from the line limit, so a block that overflows it still ends.
    if (line.empty()) ended_ = true;
    if (!line.empty() && lines_.size() < kMaxLines) lines_.push_back(std::move(line));
}

std::string ResponseHeaders::value(const std::string& name) const {
    for (const auto& line : lines_) {
        // The colon must follow directly, so "Content" doesn't match "Content-Type: x".
        if (line.size() <= name.size() || line[name.size()] != ':') continue;
        if (strncasecmp(line.c_str(), name.c_str(), name.size()) != 0) continue;
        const size_t first = line.find_first_not_of(" \t", name.size() + 1);
        if (first == std::string::npos) return "";
        // "ETag: ab " gives first 6, last 7, so two characters.
        return line.substr(first, line.find_last_not_of(" \t") - first + 1);
    }
    return "";
}

}  // namespace engine::net
