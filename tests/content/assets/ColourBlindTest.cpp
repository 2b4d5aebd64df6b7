// The element icons and the enemy weakness marks, as the game draws them from the large sheet,
// stay apart for colour-blind players: under the Machado, Oliveira and Fernandes (2009)
// simulations of protanopia, deuteranopia and tritanopia (full severity, on linear RGB) every
// pair's main colours stay at least kMinimumDeltaE apart in CIELAB (CIE76), and every pair also
// differs by shape: their outlines or their light glyphs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/ContentFixture.h"
#include "engine/render/Image.h"

namespace {

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

// Flat patches this far apart (CIE76) are told apart at a glance with a good margin; the
// game's icons are small and seen for moments, so the margin matters.
constexpr double kMinimumDeltaE = 18;
// Two shapes count as one when their outlines overlap this much (intersection over union)...
constexpr double kSameOutline = 0.85;
// ...and their light glyphs overlap this much.
constexpr double kSameGlyph = 0.5;

const std::map<std::string, Matrix> kVisions = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb seenAs(const Matrix& m, const Rgb& c) {
    Rgb out{};
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    return out;
}

Rgb lab(const Rgb& c) {
    const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deltaE(const Rgb& a, const Rgb& b) {
    const Rgb la = lab(a), lb = lab(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

// One picture as the sheet holds it, with the part of it that carries the element's colour.
struct Piece {
    std::string frame;
    // Fractions of the picture: a weakness mark's element sits in its middle, under the word.
    double left = 0, top = 0, right = 1, bottom = 1;
};

class Picture {
public:
    Picture(engine::Image* sheet, const content::Rect& r) : sheet_(sheet), rect_(r) {}
    int width() const { return rect_.w; }
    int height() const { return rect_.h; }
    engine::Color4B at(int x, int y) const { return sheet_->pixelAt(rect_.x + x, rect_.y + y); }

private:
    engine::Image* sheet_;
    content::Rect rect_;
};

// The mean linear colour of the opaque, coloured pixels of the region: the fill the player reads,
// without the dark outline and the light glyph.
Rgb mainColour(const Picture& p, const Piece& piece) {
    Rgb sum{};
    int count = 0;
    for (int y = static_cast<int>(p.height() * piece.top); y < p.height() * piece.bottom; ++y) {
        for (int x = static_cast<int>(p.width() * piece.left); x < p.width() * piece.right; ++x) {
            const engine::Color4B c = p.at(x, y);
            if (c.a < 250 || std::max({c.r, c.g, c.b}) < 50 || std::min({c.r, c.g, c.b}) > 200) continue;
            sum[0] += linear(c.r);
            sum[1] += linear(c.g);
            sum[2] += linear(c.b);
            ++count;
        }
    }
    EXPECT_GT(count, 0) << piece.frame << " has no coloured pixels";
    for (double& v : sum) v /= std::max(count, 1);
    return sum;
}

using Mask = std::set<int>;

// The outline: every pixel the piece covers; inside a mark, its coloured element only.
Mask outline(const Picture& p, const Piece& piece) {
    Mask m;
    for (int y = static_cast<int>(p.height() * piece.top); y < p.height() * piece.bottom; ++y)
        for (int x = static_cast<int>(p.width() * piece.left); x < p.width() * piece.right; ++x) {
            const engine::Color4B c = p.at(x, y);
            const bool whole = piece.left == 0 && piece.top == 0;
            if (whole ? c.a > 128 : (c.a > 200 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60))
                m.insert(y * p.width() + x);
        }
    return m;
}

// The light glyph drawn on the fill (mountain, flame, bolt, waves, ...).
Mask glyph(const Picture& p, const Piece& piece) {
    Mask m;
    for (int y = static_cast<int>(p.height() * std::max(piece.top, 0.15));
         y < p.height() * std::min(piece.bottom, 0.85); ++y)
        for (int x = static_cast<int>(p.width() * std::max(piece.left, 0.15));
             x < p.width() * std::min(piece.right, 0.85); ++x) {
            const engine::Color4B c = p.at(x, y);
            if (c.a > 200 && std::min({c.r, c.g, c.b}) > 190) m.insert(y * p.width() + x);
        }
    return m;
}

double overlap(const Mask& a, const Mask& b) {
    size_t both = 0;
    for (int i : a) both += b.count(i);
    const size_t either = a.size() + b.size() - both;
    return either ? static_cast<double>(both) / either : 1.0;
}

class ColourBlindTest : public ::testing::TestWithParam<std::vector<Piece>> {};

TEST_P(ColourBlindTest, EveryPairStaysApartByColourAndByShape) {
    const auto sheets = content::loadSheets("1024");
    ASSERT_TRUE(sheets.count("all-1"));
    const content::Sheet& sheet = sheets.at("all-1");
    engine::Image* image = engine::Image::create();
    ASSERT_TRUE(image->initWithImageFile((content::resourceRoot() / "1024" / sheet.texture).string()));

    const std::vector<Piece>& pieces = GetParam();
    std::vector<Picture> pictures;
    for (const Piece& piece : pieces) {
        ASSERT_TRUE(sheet.frames.count(piece.frame)) << piece.frame;
        pictures.emplace_back(image, sheet.frames.at(piece.frame));
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const std::string pair = pieces[i].frame + " / " + pieces[j].frame;
            const Rgb a = mainColour(pictures[i], pieces[i]), b = mainColour(pictures[j], pieces[j]);
            for (const auto& [vision, matrix] : kVisions)
                EXPECT_GE(deltaE(seenAs(matrix, a), seenAs(matrix, b)), kMinimumDeltaE) << pair << " in " << vision;
            const double outlines = overlap(outline(pictures[i], pieces[i]), outline(pictures[j], pieces[j]));
            const double glyphs = overlap(glyph(pictures[i], pieces[i]), glyph(pictures[j], pieces[j]));
            EXPECT_TRUE(outlines < kSameOutline || glyphs < kSameGlyph)
                << pair << ": outlines overlap " << outlines << ", glyphs " << glyphs;
        }
    }
}

Piece mark(const char* frame) { return {frame, 0.3, 0.3, 0.7, 0.8}; }

INSTANTIATE_TEST_SUITE_P(Pieces, ColourBlindTest,
                         ::testing::Values(std::vector<Piece>{{"icon_earth.png"},
                                                              {"icon_lighting.png"},
                                                              {"icon_wind.png"},
                                                              {"icon_5element.png"},
                                                              {"icon_cocoa.png"},
                                                              {"icon_fire.png"},
                                                              {"icon_water.png"}},
                                           std::vector<Piece>{mark("battle_weak_e.png"), mark("battle_weak_l.png"),
                                                              mark("battle_weak_w.png"), mark("battle_weak_fire.png"),
                                                              mark("battle_weak_water.png")}),
                         [](const ::testing::TestParamInfo<std::vector<Piece>>& tested) {
                             return tested.index == 0 ? "ElementIcons" : "WeaknessMarks";
                         });

}  // namespace
