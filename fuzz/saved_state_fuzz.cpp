// Fuzzing the saved-state reader (the JSON form of the settings store) with arbitrary bytes.
// Whatever it takes must dump, read again and dump to the same bytes: a reader that guesses a
// type wrong would change a player's values on every load. Nothing may crash, leak or read out
// of bounds, whatever the nesting.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/UserDefault.h"

namespace {
void quiet(const std::string&, void*) {}

// An empty store that is never saved: nothing is written between inputs.
std::string scratchDirectory() {
    char name[] = "/tmp/zv-fuzz-saved-state-XXXXXX";
    const char* made = mkdtemp(name);
    return made ? made : "/tmp";
}

std::string dumpOf(const engine::UserDefault::Entries& entries) {
    static const std::string directory = scratchDirectory();
    engine::UserDefault store(directory, engine::FileLayer::posix());
    store.setEntries(entries);
    return store.toJson();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool sinkSet = (engine::setLogSink(&quiet, nullptr), true);
    (void)sinkSet;

    engine::UserDefault::Entries entries;
    std::string error;
    if (!engine::UserDefault::entriesFromJson(std::string(reinterpret_cast<const char*>(data), size), entries, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string dump = dumpOf(entries);
    engine::UserDefault::Entries again;
    if (!engine::UserDefault::entriesFromJson(dump, again, error) || dumpOf(again) != dump) std::abort();
    return 0;
}
