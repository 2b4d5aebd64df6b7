#include "net/ContentDecoder.h"

#include <strings.h>

namespace engine::net {

ContentDecoder::ContentDecoder(const std::string& encoding) {
    const std::string& name = encoding;
    if (name.empty() || strcasecmp(name.c_str(), "identity") == 0) return;
    const bool zlibFamily = strcasecmp(name.c_str(), "gzip") == 0 || strcasecmp(name.c_str(), "x-gzip") == 0 ||
                            strcasecmp(name.c_str(), "deflate") == 0;
    kind_ = zlibFamily ? Kind::compressed : Kind::unsupported;
}

ContentDecoder::~ContentDecoder() {
    if (started_) inflateEnd(&stream_);
}

bool ContentDecoder::decode(const char* data, size_t size, std::string& out, size_t cap) {
    if (kind_ == Kind::unsupported) return false;
    if (kind_ == Kind::identity) {
        if (out.size() + size > cap) {
            overCap_ = true;
            return false;
        }
        out.append(data, size);
        return true;
    }
    if (!started_) {
        // 15 + 32: a gzip or a zlib header, whichever the stream starts with.
        if (inflateInit2(&stream_, 15 + 32) != Z_OK) return false;
        started_ = true;
    }
    if (ended_) return true;  // bytes after the stream's end carry nothing
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream_.avail_in = static_cast<uInt>(size);
    char buffer[16384];
    // Until the input is used up and zlib has nothing more to hand out (a full buffer may hide more).
    do {
        stream_.next_out = reinterpret_cast<Bytef*>(buffer);
        stream_.avail_out = sizeof buffer;
        const int status = inflate(&stream_, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
        const size_t produced = sizeof buffer - stream_.avail_out;
        if (out.size() + produced > cap) {
            overCap_ = true;
            return false;
        }
        out.append(buffer, produced);
        if (status == Z_STREAM_END) ended_ = true;
        if (status == Z_BUF_ERROR && produced == 0) break;  // needs more input
    } while (!ended_ && (stream_.avail_in > 0 || stream_.avail_out == 0));
    return true;
}

}  // namespace engine::net
