// Fuzzing the build settings with arbitrary bytes as the settings file and, split at the first
// NUL byte, as the override file on top of it: loading them and reading what loaded. Nothing
// may crash, leak or read out of bounds.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/BuildSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    const uint8_t* split = std::find(data, data + size, uint8_t(0));
    const std::string base = fuzz::writeFile("build_settings.json", data, size_t(split - data));
    const uint8_t* rest = split == data + size ? split : split + 1;
    const std::string overrides = fuzz::writeFile("overrides.json", rest, size_t(data + size - rest));
    engine::BuildSettings::load(base, overrides);
    for (const char* key : {"ApiServer", "customSecret", "ServicesCABundle", "x"}) {
        (void)engine::BuildSettings::get(key);
        (void)engine::BuildSettings::getInt(key, -1);
    }
    return 0;
}
