// The row-at-a-time PNG decoder against libpng's own simplified reader, over the colour types
// and layouts a picture may come in (truecolour with and without alpha, palette with a
// transparency table, 1-bit grey, grey with alpha, interlaced): the same straight pixels, and
// premultiplied pixels that equal the straight ones multiplied afterwards, as textures did
// before they premultiplied while decoding.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace {

// Encodes small pictures in memory with libpng, then decodes each one twice, through libpng's
// simplified reader and through engine::Image, and compares the results byte for byte. A Variant
// selects the colour type, depth and interlacing that writeVariant encodes. The reference pixels
// also give the expected premultiplied result, so the engine has to match the rounding in
// premultiplied exactly. The last test cuts the encoded bytes short to separate reading the header
// from decoding the body.
struct Variant {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
};

// libpng hands the output over in pieces, so each call appends to the string that png_set_write_fn
// registered as the io pointer.
void appendBytes(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A small picture of `variant`'s kind whose samples vary across it, written by libpng.
std::string writeVariant(const Variant& v, int width, int height) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 on the way in; an error in a later libpng call jumps back here with a
    // non-zero value. The empty string returned then fails the caller's check of the reference
    // size.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write " << v.name;
        return std::string();
    }
    png_set_write_fn(png, &bytes, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), v.bitDepth, v.colorType,
                 v.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (v.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        png_byte alpha[16];
        // Alpha steps by 17, so entry 0 is fully transparent and entry 15 (15 * 17 = 255) is
        // opaque, with partial values between them.
        for (int i = 0; i < 16; ++i) {
            palette[i] = png_color{png_byte(i * 16), png_byte(255 - i * 9), png_byte(i * 5)};
            alpha[i] = png_byte(i * 17);
        }
        png_set_PLTE(png, info, palette, 16);
        png_set_tRNS(png, info, alpha, 16, nullptr);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::vector<png_byte>& row = rows[size_t(y)];
        if (v.bitDepth == 1) {
            // Eight pixels share a byte, rounded up: 13 pixels take 2 bytes. The leftmost pixel is
            // the highest bit, so x = 9 sets 0x40 in byte 1.
            row.assign(size_t(width + 7) / 8, 0);
            for (int x = 0; x < width; ++x)
                if ((x + y) % 3 == 0) row[size_t(x / 8)] |= png_byte(0x80 >> (x % 8));
            continue;
        }
        row.resize(size_t(width) * channels);
        // Palette samples are indices and must stay below the 16 entries, hence the modulo. Other
        // samples wrap at 256: x = 12, y = 8, c = 3 gives 1141, stored as 117.
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                row[size_t(x * channels + c)] = v.colorType == PNG_COLOR_TYPE_PALETTE
                                                    ? png_byte((x + y * width) % 16)
                                                    : png_byte(x * 37 + y * 53 + c * 91);
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // All rows must be filled by now, because an Adam7 picture is written in several passes over
    // the same rows.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// libpng's simplified reader: straight RGBA.
std::vector<uint8_t> referencePixels(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    // The format is chosen between the two read calls: the first fills in the picture's size, the
    // second converts to this layout. PNG_IMAGE_SIZE depends on both.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

// Adding 127 before dividing rounds to the nearest value: colour 50 at alpha 100 gives 5127 / 255
// = 20, where plain division would give 19. Alpha itself stays unchanged, and the by-value
// parameter leaves the caller's reference intact.
std::vector<uint8_t> premultiplied(std::vector<uint8_t> p) {
    for (size_t i = 0; i < p.size(); i += 4)
        for (int c = 0; c < 3; ++c) p[i + c] = uint8_t((p[i + c] * p[i + 3] + 127) / 255);
    return p;
}

TEST(PictureVariants, EveryColourTypeDecodesAsLibpngsOwnReaderDoes) {
    const Variant variants[] = {
        {"RGBA", PNG_COLOR_TYPE_RGBA, 8, false},
        {"RGB", PNG_COLOR_TYPE_RGB, 8, false},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"1-bit grey", PNG_COLOR_TYPE_GRAY, 1, false},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"interlaced RGBA", PNG_COLOR_TYPE_RGBA, 8, true},
    };
    // A width of 13 makes 1-bit rows end in the middle of a byte, which a multiple of 8 would not
    // exercise.
    constexpr int kWidth = 13, kHeight = 9;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const std::string bytes = writeVariant(v, kWidth, kHeight);
        const std::vector<uint8_t> reference = referencePixels(bytes);
        ASSERT_EQ(reference.size(), size_t(kWidth) * kHeight * 4);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());

        int w = 0, h = 0;
        ASSERT_TRUE(engine::Image::readSize(data, bytes.size(), w, h));
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);

        engine::Image straight;
        ASSERT_TRUE(straight.initWithImageData(data, bytes.size()));
        EXPECT_EQ(straight.getData(), reference);
        EXPECT_FALSE(straight.isPremultiplied());
        bool translucent = false;
        // hasAlpha must follow the pixels and not the colour type: one alpha byte below 255 is
        // enough to make it true.
        for (size_t i = 3; i < reference.size(); i += 4) translucent |= reference[i] != 255;
        EXPECT_EQ(straight.hasAlpha(), translucent);

        engine::Image multiplied;
        ASSERT_TRUE(multiplied.initWithImageData(data, bytes.size(), engine::Image::Alpha::Premultiplied));
        EXPECT_EQ(multiplied.getData(), premultiplied(reference));
        EXPECT_TRUE(multiplied.isPremultiplied());
    }
}

TEST(PictureVariants, ADamagedBodyFailsWhileTheHeaderStillGivesTheSize) {
    const std::string whole = writeVariant({"RGBA", PNG_COLOR_TYPE_RGBA, 8, false}, 13, 9);
    // The closing IEND chunk takes 12 bytes, so removing 30 also takes the checksum and the last
    // 14 data bytes of the IDAT chunk before it. The header at the front is untouched.
    std::string cut = whole.substr(0, whole.size() - 30);
    const auto* data = reinterpret_cast<const uint8_t*>(cut.data());
    int w = 0, h = 0;
    EXPECT_TRUE(engine::Image::readSize(data, cut.size(), w, h));
    engine::Image image;
    EXPECT_FALSE(image.initWithImageData(data, cut.size()));
    const char notAPicture[] = "GIF89a and more bytes than a header";
    // The 36 bytes exceed the 33 that a PNG signature and IHDR chunk occupy, so the refusal has to
    // come from the content and not from the length.
    EXPECT_FALSE(engine::Image::readSize(reinterpret_cast<const uint8_t*>(notAPicture), sizeof notAPicture, w, h));
}

}  // namespace
