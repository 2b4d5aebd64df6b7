// Fuzzing the property-list reader with arbitrary bytes. Whatever parses must also write, and
// what it writes must read back to the same text: a reader and writer that disagree would
// corrupt the text tables and atlases they carry. Nothing may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/storage/PropertyList.h"

namespace {
void quiet(const std::string&, void*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader's log lines go to stderr too; scripts/run-fuzzers closes it (-close_fd_mask=2).
    static const bool sinkSet = (engine::setLogSink(&quiet, nullptr), true);
    (void)sinkSet;

    engine::Ref* root = engine::PropertyList::parse(reinterpret_cast<const char*>(data), size, "fuzz");
    if (root) {
        std::string written = engine::PropertyList::serialize(root);
        if (written.empty()) std::abort();
        engine::Ref* again = engine::PropertyList::parse(written.data(), written.size(), "fuzz again");
        if (!again || engine::PropertyList::serialize(again) != written) std::abort();
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
