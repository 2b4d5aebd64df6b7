// Decoding the twelve shared sheets of the large resource set (about 28 MB of pixels), as a
// screen that draws from all of them would: our decoder (libpng a row at a time, premultiplied
// in the same pass) against the way pictures were decoded before (libpng's simplified reader,
// then a second pass that premultiplies) and, when the build found it, libspng (Debian's
// libspng0) with the same second pass. Files are read once, beforehand; MB/s is of pixels.
#include <benchmark/benchmark.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/render/Image.h"

#ifdef ZV_HAVE_SPNG
#include <spng.h>
#endif

namespace {

const std::vector<std::string>& sheetFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        for (const char* sheet : Global::kGameSheets) {
            std::ifstream in(std::string(ZV_BINARY_DIR) + "/Resources/1024/" + sheet + ".png", std::ios::binary);
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }();
    return files;
}

void premultiply(std::vector<uint8_t>& p) {
    for (size_t i = 0; i < p.size(); i += 4) {
        unsigned a = p[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) p[i + c] = uint8_t((p[i + c] * a + 127) / 255);
    }
}

template <typename Decode> void decodeAll(benchmark::State& state, Decode decode) {
    size_t pixelBytes = 0;
    for (auto _ : state) {
        pixelBytes = 0;
        for (const std::string& file : sheetFiles()) {
            std::vector<uint8_t> pixels = decode(file);
            if (pixels.empty()) {
                state.SkipWithError("a sheet did not decode");
                return;
            }
            pixelBytes += pixels.size();
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixelBytes));
    state.counters["pixel_MB"] = double(pixelBytes) / (1024 * 1024);
}

void BM_Sheets_RowDecoderPremultiplying(benchmark::State& state) {
    decodeAll(state, [](const std::string& file) {
        engine::Image image;
        if (!image.initWithImageData(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                     engine::Image::Alpha::Premultiplied))
            return std::vector<uint8_t>();
        return image.takeData();
    });
}
BENCHMARK(BM_Sheets_RowDecoderPremultiplying)->Unit(benchmark::kMillisecond);

void BM_Sheets_LibpngSimplifiedThenPremultiply(benchmark::State& state) {
    decodeAll(state, [](const std::string& file) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        std::vector<uint8_t> pixels;
        if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return pixels;
        png.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(png));
        if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
        premultiply(pixels);
        return pixels;
    });
}
BENCHMARK(BM_Sheets_LibpngSimplifiedThenPremultiply)->Unit(benchmark::kMillisecond);

#ifdef ZV_HAVE_SPNG
void BM_Sheets_SpngThenPremultiply(benchmark::State& state) {
    decodeAll(state, [](const std::string& file) {
        std::vector<uint8_t> pixels;
        spng_ctx* ctx = spng_ctx_new(0);
        size_t size = 0;
        if (ctx && spng_set_png_buffer(ctx, file.data(), file.size()) == 0 &&
            spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
            pixels.resize(size);
            if (spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, 0) != 0) pixels.clear();
        }
        spng_ctx_free(ctx);
        premultiply(pixels);
        return pixels;
    });
}
BENCHMARK(BM_Sheets_SpngThenPremultiply)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
