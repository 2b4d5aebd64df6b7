// Fuzzing what a web server sends before and around an answer's body: arbitrary header lines
// (one per line of the input, up to an empty one) given to the client's header block as libcurl
// hands them over, then the rest as the body, undone by the content decoder the headers name.
// The block keeps no line end and at most its line limit; the decoder never passes its cap.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "net/ContentDecoder.h"
#include "net/ResponseHeaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    const std::string input(reinterpret_cast<const char*>(data), size);
    engine::net::ResponseHeaders headers;
    size_t at = 0;
    while (at < input.size() && !headers.ended()) {
        size_t end = input.find('\n', at);
        end = end == std::string::npos ? input.size() : end + 1;
        headers.addLine(input.data() + at, end - at);
        at = end;
    }
    if (headers.lines().size() > engine::net::ResponseHeaders::kMaxLines) std::abort();
    for (const auto& line : headers.lines())
        if (line.empty() || line.back() == '\n' || line.back() == '\r') std::abort();

    constexpr size_t kCap = 1 << 20;
    engine::net::ContentDecoder decoder(headers.value("Content-Encoding"));
    std::string body;
    // The body arrives in pieces of a size the input chooses, as the network cuts it.
    const size_t piece = at < input.size() ? 1 + static_cast<uint8_t>(input[at]) * 16 : 1;
    while (at < input.size()) {
        const size_t length = std::min(piece, input.size() - at);
        if (!decoder.decode(input.data() + at, length, body, kCap)) break;
        at += length;
    }
    if (body.size() > kCap) std::abort();
    (void)decoder.complete();
    (void)headers.value("Content-Length");
    return 0;
}
