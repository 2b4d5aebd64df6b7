// Fuzzing font loading with arbitrary bytes as a font file: opening it, asking what it covers,
// sizing it and laying out a line in it. Every input is a new file (the engine keeps open
// fonts for the run, so each one is closed again). Nothing may crash, leak or read out of bounds.
#include <string>

#include "FuzzSupport.h"
#include "render/text/FontFace.h"
#include "render/text/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    const std::string path = fuzz::writeFile("font.ttf", data, size);
    if (engine::text::FontFile* file = engine::text::FontFile::get(path)) {
        for (uint32_t codepoint : {0x41u, 0x20u, 0xE01u, 0x1EA0u, 0x10FFFFu}) (void)file->hasCodepoint(codepoint);
        for (int size64 : {0, 64, 48 * 64, 4096 * 64}) {
            if (engine::text::SizedFont* sized = file->sized(size64)) {
                (void)sized->ascender();
                (void)sized->descender();
            }
        }
        engine::text::LayoutParams params;
        params.size64 = 24 * 64;
        params.boxWidth = 120;
        engine::text::LayoutResult laidOut;
        (void)engine::text::TextLayouter::shared().layout(
            "Zol Vara \xe0\xb8\xa0\xe0\xb8\xb2\xe0\xb8\xa9\xe0\xb8\xb2 Ti\xe1\xba\xbfng", {file}, params, laidOut);
    }
    engine::text::FontFile::close(path);
    return 0;
}
