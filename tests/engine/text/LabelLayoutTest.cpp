// Label layout without any GL: font resolution and fallbacks, shaping of Latin, Vietnamese and
// Thai, wrapping and alignment in a box, stroke and shadow layers, and the shared glyph cache.
// Checks are made on the ink boxes the label reports, in design units.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/render/FontTable.h"
#include "engine/storage/FileUtils.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"

using engine::Label;
using engine::Rect;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

namespace {

const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Rect inkBounds(const std::vector<Label::GlyphBox>& boxes) {
    if (boxes.empty()) return {};
    float x0 = boxes[0].rect.minX(), y0 = boxes[0].rect.minY(), x1 = boxes[0].rect.maxX(), y1 = boxes[0].rect.maxY();
    for (const auto& b : boxes) {
        x0 = std::min(x0, b.rect.minX());
        y0 = std::min(y0, b.rect.minY());
        x1 = std::max(x1, b.rect.maxX());
        y1 = std::max(y1, b.rect.maxY());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The box of the glyph drawing the character at `offset` bytes into the text.
const Label::GlyphBox* boxAt(const std::vector<Label::GlyphBox>& boxes, uint32_t offset) {
    for (const auto& b : boxes) {
        if (b.textOffset == offset) return &b;
    }
    return nullptr;
}

bool isThaiFont(const std::string& path) {
    return path.find("Thai") != std::string::npos || path.find("/tlwg/") != std::string::npos;
}

class LabelLayout : public ::testing::Test {};

}  // namespace

TEST_F(LabelLayout, EveryGameFontNameResolvesToGlyphsWithThaiCoverage) {
    struct Case {
        const char* name;
        const char* expectedFirst;
    } cases[] = {
        {"bradybun.ttf", "DejaVuSans-Bold.ttf"},
        {"RadioLand.ttf", "DejaVuSansMono-Bold.ttf"},
        {"Arial", "DejaVuSans.ttf"},
        {"arial.ttf", "DejaVuSans.ttf"},
        {"Thonburi", "NotoSansThai-Regular.ttf"},
        {"NoSuchFont.ttf", "DejaVuSans.ttf"},
        {"", "DejaVuSans.ttf"},
    };
    engine::FileUtils::getInstance()->setResourceRoot("/nonexistent-resource-root");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chain = engine::FontTable::getInstance()->resolve(c.name);
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(std::filesystem::path(chain[0]).filename(), c.expectedFirst);
        EXPECT_TRUE(std::any_of(chain.begin(), chain.end(), isThaiFont));
        EXPECT_EQ(std::set<std::string>(chain.begin(), chain.end()).size(), chain.size()) << "duplicates";

        Label* label = Label::createWithTTF("Hello 123", c.name, 60);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getGlyphBoxes().size(), 8u);
        EXPECT_EQ(label->getMissingCharacterCount(), 0u);
        EXPECT_GT(label->getContentSize().width, 0);
        EXPECT_GT(label->getContentSize().height, 0);
    }
}

TEST_F(LabelLayout, TheGameFontFileInTheResourcesComesFirst) {
    fixtures::TempDir dir;
    const std::filesystem::path root = dir.path();
    std::filesystem::create_directories(root / "fonts");
    std::filesystem::copy_file(kDejaVuSans, root / "fonts" / "bradybun.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    engine::FileUtils::getInstance()->setResourceRoot(root.string());

    auto chain = engine::FontTable::getInstance()->resolve("bradybun.ttf");
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(std::filesystem::path(chain[0]), root / "fonts" / "bradybun.ttf");
    // The system stand-in still follows, as a per-character fallback.
    EXPECT_NE(std::find_if(chain.begin(), chain.end(),
                           [](const std::string& p) { return p.find("DejaVuSans-Bold") != std::string::npos; }),
              chain.end());
    Label* label = Label::createWithTTF("Zol Vara", "bradybun.ttf", 60);
    ASSERT_NE(label, nullptr);
    auto boxes = label->getGlyphBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(std::filesystem::path(*boxes[0].fontFile), root / "fonts" / "bradybun.ttf");
}

TEST_F(LabelLayout, ABrokenFontFileIsSkippedAndNoFontAtAllGivesNoLabel) {
    fixtures::TempDir dir;
    const std::filesystem::path root = dir.path();
    std::filesystem::create_directories(root / "fonts");
    {
        std::ofstream broken(root / "fonts" / "RadioLand.ttf", std::ios::binary);
        broken << "not a font at all";
    }
    engine::FileUtils::getInstance()->setResourceRoot(root.string());
    Label* label = Label::createWithTTF("42", "RadioLand.ttf", 60);
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->getFontFiles().empty());
    EXPECT_EQ(std::filesystem::path(label->getFontFiles()[0]).filename(), "DejaVuSansMono-Bold.ttf");
    EXPECT_EQ(label->getGlyphBoxes().size(), 2u);

    // With every candidate gone, creation fails instead of giving a label that can't draw.
    auto* table = engine::FontTable::getInstance();
    const auto fallbacks = table->getFallbacks();
    table->setFallbacks({"/nonexistent/font.ttf"});
    EXPECT_TRUE(table->resolve("NoSuchFont").empty());
    EXPECT_EQ(Label::createWithTTF("x", "NoSuchFont", 60), nullptr);
    // A label that has fonts keeps them when asked for a font that doesn't exist.
    label->setFontName("NoSuchFont");
    EXPECT_EQ(label->getFontName(), "RadioLand.ttf");
    EXPECT_EQ(label->getGlyphBoxes().size(), 2u);
    table->setFallbacks(fallbacks);
}

TEST_F(LabelLayout, ThaiInALatinFontFallsBackPerCharacter) {
    // "Shop สวัสดี": Latin from the game font's stand-in, Thai from a Thai fallback.
    Label* label = Label::createWithTTF("Shop \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", "bradybun.ttf", 80);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getMissingCharacterCount(), 0u);
    auto boxes = label->getGlyphBoxes();
    const auto* s = boxAt(boxes, 0);
    const auto* thai = boxAt(boxes, 5);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(thai, nullptr);
    EXPECT_FALSE(isThaiFont(*s->fontFile));
    EXPECT_TRUE(isThaiFont(*thai->fontFile));
    // Both scripts sit on one baseline, one after the other.
    EXPECT_EQ(label->getLineCount(), 1u);
    EXPECT_GT(thai->rect.minX(), s->rect.maxX());
}

TEST_F(LabelLayout, ThaiMarksStackAboveTheirConsonant) {
    // ที่ : tho thahan, sara ii above it, mai ek above the vowel; น้ำ : mai tho over no nu.
    struct Case {
        const char* font;
        const char* text;
        uint32_t base, upper, top;  // byte offsets of consonant, first mark, second mark (0: none)
    } cases[] = {
        {"Thonburi", "\u0E17\u0E35\u0E48", 0, 3, 6},
        {"bradybun.ttf", "\u0E17\u0E35\u0E48", 0, 3, 6},
        {"Arial", "\u0E01\u0E34\u0E49", 0, 3, 6},
        {"Thonburi", "\u0E19\u0E49", 0, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.text);
        Label* label = Label::createWithTTF(c.text, c.font, 100);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getMissingCharacterCount(), 0u);
        auto boxes = label->getGlyphBoxes();
        const auto* base = boxAt(boxes, c.base);
        const auto* upper = boxAt(boxes, c.upper);
        ASSERT_NE(base, nullptr);
        ASSERT_NE(upper, nullptr);
        // Above the consonant's body (a little antialiasing overlap allowed) and over it, not beside it.
        EXPECT_GE(upper->rect.minY(), base->rect.maxY() - 3);
        EXPECT_LT(upper->rect.minX(), base->rect.maxX());
        EXPECT_GT(upper->rect.maxX(), base->rect.minX());
        if (c.top) {
            const auto* top = boxAt(boxes, c.top);
            ASSERT_NE(top, nullptr);
            // The tone mark is lifted over the vowel instead of colliding with it.
            EXPECT_GE(top->rect.minY(), upper->rect.maxY() - 3);
            EXPECT_LT(top->rect.minX(), base->rect.maxX());
        }
    }
    // ป่ : the tone mark of a consonant with a tall tail moves left, clear of the tail.
    Label* tail = Label::createWithTTF("\u0E1B\u0E48", "Thonburi", 100);
    ASSERT_NE(tail, nullptr);
    auto boxes = tail->getGlyphBoxes();
    const auto* po = boxAt(boxes, 0);
    const auto* mark = boxAt(boxes, 3);
    ASSERT_NE(po, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_LT(mark->rect.maxX(), po->rect.maxX() - po->rect.size.width / 4);
    EXPECT_GT(mark->rect.maxY(), po->rect.maxY());
}

TEST_F(LabelLayout, VietnameseDiacriticsAreDrawnAboveAndBelow) {
    // Precomposed and decomposed forms of "ế" and "ệ" all carry marks beyond the plain "e".
    Label* plain = Label::createWithTTF("e", "Arial", 100);
    ASSERT_NE(plain, nullptr);
    Rect e = inkBounds(plain->getGlyphBoxes());
    struct Case {
        const char* text;
        bool below;
    } cases[] = {
        {"\u1EBF", false},         // ế precomposed
        {"e\u0302\u0301", false},  // ế decomposed
        {"\u1EC7", true},          // ệ precomposed
        {"e\u0323\u0302", true},   // ệ decomposed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, "Arial", 100);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getMissingCharacterCount(), 0u);
        Rect ink = inkBounds(label->getGlyphBoxes());
        EXPECT_GT(ink.maxY(), e.maxY() + 10);
        if (c.below) {
            EXPECT_LT(ink.minY(), e.minY() - 5);
        }
    }
    Label* phrase = Label::createWithTTF("Ti\u1EBFng Vi\u1EC7t", "bradybun.ttf", 60);
    ASSERT_NE(phrase, nullptr);
    EXPECT_EQ(phrase->getMissingCharacterCount(), 0u);
    EXPECT_EQ(phrase->getGlyphBoxes().size(), 9u);
}

TEST_F(LabelLayout, WrapsAtSpacesWithinTheBoxWidth) {
    Label* probe = Label::createWithTTF("abc", "Arial", 50);
    ASSERT_NE(probe, nullptr);
    const float word = probe->getContentSize().width;
    probe->setString("abc abc");
    const float two = probe->getContentSize().width;
    struct Case {
        const char* text;
        float width;
        int lines;  // -1: two or more
    } cases[] = {
        {"abc abc abc", 0, 1},
        {"abc abc abc", 10000, 1},
        {"abc abc abc", two + 1, 2},
        {"abc abc abc", word + 1, 3},
        {"abc   abc", word + 1, 2},       // spaces never start a line
        {"abcabcabc", word + 1, 3},       // a word wider than the box breaks between letters
        {"abcabcabc", 1, 9},              // at least one letter a line
        {"e\u0301e\u0301e\u0301", 1, 3},  // never between a letter and its mark
        {"a\nb", 0, 2},
        {"a\r\nb", 0, 2},
        {"a\n", 0, 2},
        {"a\n\nb", 0, 3},
        {"", 0, 0},
        {"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", word, -1},  // Thai: no spaces
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        Label* label = Label::createWithTTF(c.text, "Arial", 50, Size(c.width, 0));
        ASSERT_NE(label, nullptr);
        if (c.lines >= 0) {
            EXPECT_EQ(label->getLineCount(), size_t(c.lines));
        } else {
            EXPECT_GE(label->getLineCount(), 2u);
        }
        // Height follows the lines; the width is the box's when one is given.
        EXPECT_NEAR(label->getContentSize().height, label->getLineHeight() * label->getLineCount(), 0.01);
        if (c.width > 0) {
            EXPECT_EQ(label->getContentSize().width, c.width);
            auto boxes = label->getGlyphBoxes();
            Rect ink = inkBounds(boxes);
            // Ink stays in the box unless a single letter is wider than it.
            if (c.width >= word) {
                EXPECT_LE(ink.maxX(), c.width + 2);
            }
        }
        // Lines go down from the top: later text never sits higher than earlier text.
        auto boxes = label->getGlyphBoxes();
        for (size_t i = 1; i < boxes.size(); ++i) {
            if (boxes[i].textOffset > boxes[i - 1].textOffset && boxes[i].rect.minX() < boxes[i - 1].rect.minX()) {
                EXPECT_LT(boxes[i].rect.maxY(), boxes[i - 1].rect.maxY());
            }
        }
    }
}

TEST_F(LabelLayout, ThaiWrapsBetweenWords) {
    // สวัสดี ครับ ยินดี ต้อนรับ written as Thai is, without spaces.
    const std::vector<std::string> words{"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", "\u0E04\u0E23\u0E31\u0E1A",
                                         "\u0E22\u0E34\u0E19\u0E14\u0E35",
                                         "\u0E15\u0E49\u0E2D\u0E19\u0E23\u0E31\u0E1A"};
    std::string text;
    std::set<uint32_t> wordStarts;
    float widest = 0;
    for (const auto& w : words) {
        wordStarts.insert(uint32_t(text.size()));
        text += w;
        Label* one = Label::createWithTTF(w, "Thonburi", 60);
        ASSERT_NE(one, nullptr);
        widest = std::max(widest, one->getContentSize().width);
    }
    for (float width : {widest + 1, widest * 2 + 1}) {
        SCOPED_TRACE(width);
        Label* label = Label::createWithTTF(text, "Thonburi", 60, Size(width, 0));
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->getLineCount(), 2u);
        EXPECT_LE(label->getLineCount(), 4u);
        // Every line starts with a word.
        auto boxes = label->getGlyphBoxes();
        ASSERT_FALSE(boxes.empty());
        size_t lines = 1;
        for (size_t i = 1; i < boxes.size(); ++i) {
            if (boxes[i].line != boxes[i - 1].line) {
                ++lines;
                EXPECT_TRUE(wordStarts.count(boxes[i].textOffset)) << "line starts at byte " << boxes[i].textOffset;
            }
        }
        EXPECT_EQ(lines, label->getLineCount());
    }
}

TEST_F(LabelLayout, AlignsEachLineInTheBox) {
    const Size box(600, 400);
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP},     {TextHAlignment::CENTER, TextVAlignment::CENTER},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM}, {TextHAlignment::CENTER, TextVAlignment::TOP},
        {TextHAlignment::RIGHT, TextVAlignment::CENTER}, {TextHAlignment::LEFT, TextVAlignment::BOTTOM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h) * 10 + static_cast<int>(c.v));
        Label* label = Label::createWithTTF("Wide line\nab", "Arial", 60, box, c.h, c.v);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), box);
        auto boxes = label->getGlyphBoxes();
        ASSERT_EQ(boxes.size(), 10u);
        // Line two is "ab", the last two glyphs.
        Rect first = inkBounds({boxes.begin(), boxes.end() - 2});
        Rect second = inkBounds({boxes.end() - 2, boxes.end()});
        for (const Rect& line : {first, second}) {
            EXPECT_GE(line.minX(), -1);
            EXPECT_LE(line.maxX(), box.width + 1);
            if (c.h == TextHAlignment::LEFT) {
                EXPECT_LT(line.minX(), 10);
            }
            if (c.h == TextHAlignment::CENTER) {
                EXPECT_NEAR(line.midX(), box.width / 2, 8);
            }
            if (c.h == TextHAlignment::RIGHT) {
                EXPECT_GT(line.maxX(), box.width - 10);
            }
        }
        Rect all = inkBounds(boxes);
        float lh = label->getLineHeight();
        if (c.v == TextVAlignment::TOP) {
            EXPECT_GT(all.maxY(), box.height - lh / 2);
        }
        if (c.v == TextVAlignment::BOTTOM) {
            EXPECT_LT(all.minY(), lh / 2);
        }
        if (c.v == TextVAlignment::CENTER) {
            EXPECT_NEAR(all.midY(), box.height / 2, lh / 3);
        }
        EXPECT_GE(all.minY(), 0);
        EXPECT_LE(all.maxY(), box.height);
    }
}

TEST_F(LabelLayout, StrokeAndShadowDrawUnderTheFill) {
    // The free-offer look of the shop: fill, a black stroke of 2 and a soft shadow at (3, -3).
    Label* plain = Label::createWithTTF("FREE", "bradybun.ttf", 60);
    Label* label = Label::createWithTTF("FREE", "bradybun.ttf", 60);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(label, nullptr);
    label->setFontFillColor({230, 230, 230});
    label->enableStroke(engine::Color3B::black(), 2);
    label->enableShadow(Size(3, -3), 1, 8);
    EXPECT_EQ(label->getQuadCount(), 12u);
    auto fill = label->getGlyphBoxes(Label::GlyphLayer::FILL);
    auto stroke = label->getGlyphBoxes(Label::GlyphLayer::STROKE);
    auto shadow = label->getGlyphBoxes(Label::GlyphLayer::SHADOW);
    ASSERT_EQ(fill.size(), 4u);
    ASSERT_EQ(stroke.size(), 4u);
    ASSERT_EQ(shadow.size(), 4u);
    auto plainFill = plain->getGlyphBoxes();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fill[i].rect, plainFill[i].rect) << "the stroke doesn't move the letters";
        EXPECT_NEAR(stroke[i].rect.minX(), fill[i].rect.minX() - 2, 1);
        EXPECT_NEAR(stroke[i].rect.maxY(), fill[i].rect.maxY() + 2, 1);
        // The blurred shadow spreads around the stroked letter, centred at the offset.
        EXPECT_NEAR(shadow[i].rect.midX(), stroke[i].rect.midX() + 3, 1);
        EXPECT_NEAR(shadow[i].rect.midY(), stroke[i].rect.midY() - 3, 1);
        EXPECT_GT(shadow[i].rect.size.width, stroke[i].rect.size.width + 8);
    }
    EXPECT_EQ(label->getContentSize(), plain->getContentSize());
    label->disableStroke();
    label->disableShadow();
    EXPECT_EQ(label->getQuadCount(), 4u);
}

TEST_F(LabelLayout, SizesStayInDesignUnitsAtAnyContentScale) {
    Label* one = Label::createWithTTF("Taviro", "bradybun.ttf", 120);
    ASSERT_NE(one, nullptr);
    Size atOne = one->getContentSize();
    Rect inkOne = inkBounds(one->getGlyphBoxes());
    for (float scale : {0.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        engine::Director::getInstance()->setContentScaleFactor(scale);
        Label* label = Label::createWithTTF("Taviro", "bradybun.ttf", 120);
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->getContentSize().width, atOne.width, atOne.width * 0.03);
        EXPECT_NEAR(label->getContentSize().height, atOne.height, atOne.height * 0.03);
        Rect ink = inkBounds(label->getGlyphBoxes());
        EXPECT_NEAR(ink.size.width, inkOne.size.width, 3 / scale + 2);
    }
}

TEST_F(LabelLayout, ChangingTheTextReusesCachedGlyphs) {
    Label* label = Label::createWithTTF("12:34:56", "RadioLand.ttf", 60);
    ASSERT_NE(label, nullptr);
    label->setString("0123456789:");
    auto before = Label::getGlyphCacheStats();
    EXPECT_GT(before.rasterisedGlyphs, 0u);
    EXPECT_GE(before.pages, 1u);
    for (const char* text : {"00:00:00", "98:76:54", "10:29:38", "12:34:56"}) {
        label->setString(text);
        EXPECT_EQ(label->getGlyphBoxes().size(), 8u);
    }
    // Another label of the same font and size shares the same bitmaps.
    Label* other = Label::createWithTTF("9:87", "RadioLand.ttf", 60);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Label::getGlyphCacheStats().rasterisedGlyphs, before.rasterisedGlyphs);
    // A new size is a new set of bitmaps.
    other->setFontSize(61);
    EXPECT_GT(Label::getGlyphCacheStats().rasterisedGlyphs, before.rasterisedGlyphs);
}

TEST_F(LabelLayout, BadInputGivesASaneLabel) {
    // Malformed UTF-8 shows replacement characters, nothing is dropped or read past the end.
    Label* label = Label::createWithTTF(std::string("A\xff\xc3", 3), "Arial", 60);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getGlyphBoxes().size(), 3u);
    EXPECT_EQ(label->getString(), std::string("A\xff\xc3", 3));
    // A size of zero or below is refused; the label keeps a usable one.
    label->setString("Ok");
    float height = label->getContentSize().height;
    label->setFontSize(0);
    label->setFontSize(-5);
    EXPECT_EQ(label->getFontSize(), 60);
    EXPECT_EQ(label->getContentSize().height, height);
    Label* zero = Label::createWithTTF("x", "Arial", 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_GT(zero->getFontSize(), 0);
    // Absurd stroke and blur sizes are held to what an atlas page can take: the glyph still shows.
    Label* wild = Label::createWithTTF("A", "Arial", 60);
    ASSERT_NE(wild, nullptr);
    wild->enableStroke(engine::Color3B::black(), 500);
    wild->enableShadow(Size(3, -3), 1, 1000);
    EXPECT_EQ(wild->getQuadCount(), 3u);
    // A character no installed font has is counted, and still takes a box.
    Label* missing = Label::createWithTTF("\xF0\x9D\x84\x9E", "Arial", 60);  // musical G clef, not in the chain
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getLineCount(), 1u);
    // A font size no atlas page can hold (a widget file asking for 46095) draws nothing, and its
    // glyphs are refused by their outline's size before FreeType draws them (600 MB for one).
    fixtures::LogCapture log;
    Label* huge = Label::createWithTTF("hello", "Arial", 46095);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->getQuadCount(), 0u);
    EXPECT_TRUE(log.contains("larger than a page; not drawn")) << log.all();
}
