// The header block of an answer as libcurl hands it over, one line a call: kept without line
// ends, started afresh by every status line (a 100 Continue, a redirect followed), closed by the
// empty line. At most kMaxLines lines are kept, so a server can't grow it without end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine::net {

class ResponseHeaders {
public:
    static constexpr size_t kMaxLines = 200;

    void addLine(const char* data, size_t size);
    // The empty line closing the block arrived.
    bool ended() const { return ended_; }
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> take() { return std::move(lines_); }
    // The value of the first header named `name` (any case), blanks around it removed; "" without one.
    std::string value(const std::string& name) const;

private:
    std::vector<std::string> lines_;
    bool ended_ = false;
};

}  // namespace engine::net
