// Fuzzing the settings store's file format with arbitrary bytes: whatever parses must write back
// to a file that parses to the same entries, and a store opened on the bytes as its file (and as
// its backup) must come up, answer every read and save. Nothing may crash, leak or read out of
// bounds.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::UserDefault::Entries entries;
    if (engine::UserDefault::parse(bytes, entries)) {
        engine::UserDefault::Entries again;
        if (!engine::UserDefault::parse(engine::UserDefault::serialize(entries), again) || again != entries)
            std::abort();
    }

    const std::string dir = fuzz::scratchDir() + "/store";
    fuzz::removeTree(dir);
    engine::FileLayer::posix()->makeDirectories(dir);
    fuzz::writeFile("store/UserDefault.dat", data, size);
    fuzz::writeFile("store/UserDefault.dat.bak", data, size);
    {
        engine::UserDefault store(dir, engine::FileLayer::posix());
        for (const auto& [key, entry] : entries) {
            (void)store.getIntegerForKey(key);
            (void)store.getDoubleForKey(key);
            (void)store.getBoolForKey(key);
        }
        (void)store.toJson();
        store.setIntegerForKey("fuzz", 1);
        if (!store.flush()) std::abort();
    }
    return 0;
}
