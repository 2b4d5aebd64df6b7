// Undoes an answer's Content-Encoding (gzip, or zlib's deflate) as its body arrives, and tells
// whether the compressed stream reached its own end: an answer without a length ends when the
// connection closes, so a cut in the middle is seen only by the stream itself. Leans on zlib.
#pragma once

#include <zlib.h>

#include <string>

namespace engine::net {

class ContentDecoder {
public:
    // `encoding` is the answer's Content-Encoding value, trimmed; empty or "identity" passes bytes through.
    explicit ContentDecoder(const std::string& encoding);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // False for an encoding this client never asks for.
    bool supported() const { return kind_ != Kind::unsupported; }
    // Appends the decoded form of `size` received bytes to `out`, stopping (false) once `out`
    // would pass `cap` bytes or the stream is damaged.
    bool decode(const char* data, size_t size, std::string& out, size_t cap);
    // Whether everything received so far forms a whole answer.
    bool complete() const { return kind_ == Kind::identity || ended_ || !started_; }
    bool overCap() const { return overCap_; }

private:
    enum class Kind { identity, compressed, unsupported };
    Kind kind_ = Kind::identity;
    z_stream stream_{};
    bool started_ = false;
    bool ended_ = false;
    bool overCap_ = false;
};

}  // namespace engine::net
