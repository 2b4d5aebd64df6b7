// XML property lists: every element kind read into the engine's values, a written list read
// back equal (odd text included), and malformed input refused with a log line.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "StorageTestSupport.h"
#include "engine/base/Values.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"

using namespace engine;
using fixtures::TempDir;

namespace {

// Deep equality of two property-list values; "" when equal, else the path where they differ.
std::string difference(const Ref* a, const Ref* b, const std::string& path = "root") {
    // The kind of a picks the branch, and b must then be of the same kind. A dynamic_cast of null
    // gives null, so a value missing on the b side is reported as a difference and not
    // dereferenced.
    if (auto* da = dynamic_cast<const Dictionary*>(a)) {
        auto* db = dynamic_cast<const Dictionary*>(b);
        // Once the counts are equal, walking the keys of a is enough: b cannot hold an extra key
        // without lacking one of a's.
        if (!db || da->count() != db->count()) return path + ": dictionary";
        for (const auto& [key, item] : da->items()) {
            // The path grows on the way down, so a mismatch reads like "root/numbers[3]: integer"
            // and names the first differing value.
            std::string d = difference(item, db->objectForKey(key), path + "/" + key);
            if (!d.empty()) return d;
        }
        return "";
    }
    if (auto* aa = dynamic_cast<const Array*>(a)) {
        auto* ab = dynamic_cast<const Array*>(b);
        if (!ab || aa->count() != ab->count()) return path + ": array";
        for (size_t i = 0; i < aa->count(); ++i) {
            std::string d =
                difference(aa->objectAtIndex(i), ab->objectAtIndex(i), path + "[" + std::to_string(i) + "]");
            if (!d.empty()) return d;
        }
        return "";
    }
    if (auto* sa = dynamic_cast<const String*>(a)) {
        auto* sb = dynamic_cast<const String*>(b);
        return sb && sa->getString() == sb->getString() ? "" : path + ": string";
    }
    // Integer and Double are kept apart: a whole number that came back as a real is a difference
    // even when the amount is the same.
    if (auto* ia = dynamic_cast<const Integer*>(a)) {
        auto* ib = dynamic_cast<const Integer*>(b);
        return ib && ia->getValue() == ib->getValue() ? "" : path + ": integer";
    }
    if (auto* ra = dynamic_cast<const Double*>(a)) {
        auto* rb = dynamic_cast<const Double*>(b);
        // NaN does not equal itself, so two NaNs are matched explicitly.
        return rb && (ra->getValue() == rb->getValue() || (std::isnan(ra->getValue()) && std::isnan(rb->getValue())))
                   ? ""
                   : path + ": real";
    }
    if (auto* ba = dynamic_cast<const Bool*>(a)) {
        auto* bb = dynamic_cast<const Bool*>(b);
        return bb && ba->getValue() == bb->getValue() ? "" : path + ": bool";
    }
    // A null a fails every cast and ends here, so two nulls count as different, not as equal.
    return path + ": unexpected type";
}

// The length is passed along with the pointer, so text with NUL bytes reaches the parser whole.
Ref* parseText(const std::string& text) { return PropertyList::parse(text.data(), text.size(), "test"); }

// A value the serializer has no element for, used to make it refuse.
class Opaque : public Ref {};

}  // namespace

TEST(PropertyList, ReadsEveryElementKind) {
    FileUtils* files = FileUtils::getInstance();
    Dictionary* dict = files->getDictionaryFromFile(std::string(ZV_SOURCE_DIR) + "/tests/data/storage/sample.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->stringForKey("title")->getString(), "Zol Vara & friends");
    auto* cap = dynamic_cast<Integer*>(dict->objectForKey("level_cap"));
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->getValue(), 99);
    EXPECT_EQ(dynamic_cast<Integer*>(dict->objectForKey("negative"))->getValue(), -12);
    // 9999999999 is above INT_MAX (2147483647), so it arrives as a Double instead of wrapping or
    // being cut. A double holds this whole number exactly, which makes the plain comparison below
    // sound.
    auto* big = dynamic_cast<Double*>(dict->objectForKey("too_big"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getValue(), 9999999999.0);
    EXPECT_EQ(dynamic_cast<Double*>(dict->objectForKey("ratio"))->getValue(), 0.25);
    EXPECT_TRUE(dynamic_cast<Bool*>(dict->objectForKey("enabled"))->getValue());
    EXPECT_FALSE(dynamic_cast<Bool*>(dict->objectForKey("hidden"))->getValue());
    EXPECT_EQ(dict->stringForKey("released")->getString(), "2026-12-23T10:00:00Z");
    // The value stays Base64 text and is not decoded into bytes. Searching instead of comparing
    // lets white space around it pass.
    EXPECT_NE(dict->stringForKey("icon")->getString().find("iVBORw0KGgo="), std::string::npos);
    // A value of a single space must survive; trimming text while reading would turn it into an
    // empty one.
    EXPECT_EQ(dict->stringForKey("blank")->getString(), " ");
    EXPECT_EQ(dict->stringForKey("empty")->getString(), "");
    EXPECT_EQ(dict->stringForKey("multiline")->getString(), "line <1>\nline 2");
    // The dot is part of the key: hero.png is one entry of frames, not a path of two steps.
    Dictionary* hero = dict->dictionaryForKey("frames")->dictionaryForKey("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->stringForKey("frame")->getString(), "{{0,0},{128,256}}");
    Array* list = dict->arrayForKey("list");
    ASSERT_NE(list, nullptr);
    // A fatal check, because the lines below index elements 2 and 3.
    ASSERT_EQ(list->count(), 4u);
    EXPECT_NE(dynamic_cast<Array*>(list->objectAtIndex(2)), nullptr);
    EXPECT_NE(dynamic_cast<Dictionary*>(list->objectAtIndex(3)), nullptr);

    // Code that reads everything as text gets the same text from numbers and flags.
    EXPECT_EQ(PropertyList::textOf(dict->objectForKey("level_cap")), "99");
    EXPECT_EQ(PropertyList::textOf(dict->objectForKey("ratio")), "0.25");
    EXPECT_EQ(PropertyList::textOf(dict->objectForKey("enabled")), "true");
    EXPECT_EQ(PropertyList::textOf(dict->objectForKey("title")), "Zol Vara & friends");
    // A container has no text form and gives an empty text, the same as an empty string does.
    EXPECT_EQ(PropertyList::textOf(hero), "");
}

TEST(PropertyList, WrittenListReadsBackEqual) {
    // Each text attacks one step of the round trip. XML readers turn a bare carriage return into a
    // newline, control characters such as 0x01 are not allowed in XML 1.0 at all, "]]>" may not
    // stand in character data, and "%s %d" would go wrong if used as a format.
    const std::vector<std::string> texts = {
        "",
        " ",
        "  padded  ",
        "line\nbreak",
        "carriage\rreturn\r\n",
        "tab\t",
        "<&>\"'",
        "]]>",
        "\x01\x02\x1f control",
        "\xe0\xb8\x81 \xe6\x97\xa5",
        "%s %d",
        "{{0,0},{1,1}}",
    };
    Dictionary* root = Dictionary::create();
    Array* strings = Array::create();
    for (const auto& text : texts) {
        strings->addObject(String::create(text));
        // The same text also goes into a key, so keys must be escaped and read back as carefully
        // as values.
        root->setObject(String::create(text), "key " + text);
    }
    root->setObject(strings, "strings");
    Array* numbers = Array::create();
    // INT_MIN is here because its magnitude, 2147483648, does not fit an int; a reader that parses
    // the digits first and negates afterwards would overflow.
    for (int value : {0, -1, INT_MAX, INT_MIN}) numbers->addObject(Integer::create(value));
    // Doubles are compared exactly, so the writer has to give enough digits, up to 17 significant
    // ones. 1e-300 and DBL_MAX cover very small and very large exponents.
    for (double value : {0.1, -2.5, 1e-300, DBL_MAX, 123456789.125}) numbers->addObject(Double::create(value));
    numbers->addObject(Bool::create(true));
    numbers->addObject(Bool::create(false));
    root->setObject(numbers, "numbers");
    Dictionary* nested = Dictionary::create();
    // Empty containers must come back as empty containers of the same kind, neither dropped nor
    // turned into empty text.
    nested->setObject(Dictionary::create(), "empty dict");
    nested->setObject(Array::create(), "empty array");
    root->setObject(nested, "nested");

    // Serialize returns an empty text on failure, so the check below separates a failed write from
    // a failed read.
    std::string text = PropertyList::serialize(root);
    ASSERT_FALSE(text.empty());
    Ref* back = parseText(text);
    ASSERT_NE(back, nullptr) << text;
    EXPECT_EQ(difference(root, back), "") << text;

    // Floats are written as reals and read back as the same number.
    Dictionary* withFloat = Dictionary::create();
    withFloat->setObject(Float::create(0.3f), "volume");
    // Both temporary texts live until the end of this statement, so the pointer stays valid during
    // the parse. The size comes from a second call, which relies on serialize giving the same text
    // each time.
    auto* read = PropertyList::parseDictionary(PropertyList::serialize(withFloat).c_str(),
                                               PropertyList::serialize(withFloat).size());
    ASSERT_NE(read, nullptr);
    // The list holds a Double, so it is narrowed before comparing: 0.3f widened to double is not
    // the double 0.3, but it narrows back to exactly 0.3f.
    EXPECT_EQ(static_cast<float>(dynamic_cast<Double*>(read->objectForKey("volume"))->getValue()), 0.3f);

    TempDir dir;
    FileUtils* files = FileUtils::getInstance();
    ASSERT_TRUE(files->writeDictionaryToFile(root, dir.file("saved.plist")));
    Dictionary* fromFile = files->getDictionaryFromFile(dir.file("saved.plist"));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(difference(root, fromFile), "");
}

TEST(PropertyList, ValuesWithoutAListFormAreRefused) {
    Dictionary* root = Dictionary::create();
    auto* opaque = new Opaque;
    root->setObject(opaque, "thing");
    // Gives up the reference that new created; the dictionary's own reference keeps the object
    // alive for the calls below.
    opaque->release();
    fixtures::LogCapture log;
    EXPECT_EQ(PropertyList::serialize(root), "");
    EXPECT_EQ(PropertyList::serialize(nullptr), "");
    TempDir dir;
    EXPECT_FALSE(FileUtils::getInstance()->writeDictionaryToFile(root, dir.file("x.plist")));
    // The refusal comes before any file is created, so a failed save leaves no empty or partial
    // list behind.
    EXPECT_FALSE(storage_test::exists(dir.file("x.plist")));
    EXPECT_FALSE(log.lines().empty());
}

TEST(PropertyList, MalformedInputGivesNoneWithALogLine) {
    const std::string deep = std::string(2000, '[');
    std::string nestedTooDeep, nestedOk;
    // The loop runs from 0 through kMaxDepth + 1, which makes kMaxDepth + 2 open arrays, past the
    // limit whether or not the innermost level is counted.
    for (int i = 0; i <= PropertyList::kMaxDepth + 1; ++i) nestedTooDeep += "<array>";
    for (int i = 0; i <= PropertyList::kMaxDepth + 1; ++i) nestedTooDeep += "</array>";
    for (int i = 0; i < 100; ++i) nestedOk += "<array>";
    for (int i = 0; i < 100; ++i) nestedOk += "</array>";
    // Nesting built in the same way but only 100 deep must parse, so the refusal of the deeper
    // text is due to its depth and not to its form.
    ASSERT_NE(parseText(nestedOk), nullptr);

    // Almost every case has one fault: a key without a value, a value without a key, an unknown
    // element, digits followed by letters, a second decimal point, or a root that is not plist.
    // The 64 NUL bytes are built with a count, as a literal would end at the first one.
    const std::string cases[] = {
        "",
        "not xml at all",
        std::string(64, '\0'),
        "<plist><dict><key>a</key><string>unclosed</dict></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><dict><key>a</key><widget/></dict></plist>",
        "<plist><integer>12abc</integer></plist>",
        "<plist><integer></integer></plist>",
        "<plist><real>1.5.2</real></plist>",
        "<plist><true>yes</true></plist>",
        "<plist><string>a<b/>c</string></plist>",
        "<plist></plist>",
        "<root><dict/></root>",
        "<?xml version=\"1.0\"?>",
        "<plist><dict><key>a</key><string>&undefined;</string></dict></plist><extra/>",
        nestedTooDeep,
        "<plist>" + deep,
    };
    for (const std::string& text : cases) {
        // Only the first 60 characters are shown, since the nested cases run to thousands.
        SCOPED_TRACE(text.substr(0, 60));
        // A new capture for each case, so every refusal has to log a line of its own.
        fixtures::LogCapture log;
        EXPECT_EQ(parseText(text), nullptr);
        EXPECT_FALSE(log.lines().empty());
    }
    // A well-formed list whose root is not a dictionary is not a dictionary file.
    const std::string array = "<plist><array><string>x</string></array></plist>";
    // The same bytes parse as a list, so the null from parseDictionary below is due to the kind of
    // the root alone.
    EXPECT_NE(parseText(array), nullptr);
    EXPECT_EQ(PropertyList::parseDictionary(array.data(), array.size()), nullptr);

    TempDir dir;
    storage_test::writeRaw(dir.file("broken.plist"), "<plist><dict><key>a</key>");
    // A file cut off in the middle and a file that does not exist look the same to the caller:
    // both give null.
    EXPECT_EQ(FileUtils::getInstance()->getDictionaryFromFile(dir.file("broken.plist")), nullptr);
    EXPECT_EQ(FileUtils::getInstance()->getDictionaryFromFile(dir.file("missing.plist")), nullptr);
}
