// The online layer's helpers: both URL escapings, field cuts, the random draws' index rules,
// duration texts, the 2000-based clock, StaticText and StepAction.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "fixtures/TempDir.h"
#include "online/EventService.h"
#include "online/LeaderboardHelper.h"
#include "online/RedeemCodeHelper.h"
#include "online/Services.h"
#include "online/StaticText.h"
#include "online/StepAction.h"
#include "online/Utils.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/BuildSettings.h"

using Ovantis::Utils;

namespace {

// One row pairs an input with both expected forms: ruleA is the output of UrlEscaper::escape,
// ruleB that of the two Utils::urlEncode overloads. Keeping them side by side shows where the two
// escapings agree and where they part.
struct EscapeCase {
    std::string text, ruleA, ruleB;
};

TEST(UrlEscaping, RulesAAndBDifferOnlyInTheCaseOfTheirHexDigits) {
    const EscapeCase cases[] = {
        {"a b~c", "a%20b~c", "a%20b~c"},
        {"\xc3\xa9", "%C3%A9", "%c3%a9"},
        {"", "", ""},
        {"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
        {"a&b=c+d/e?f", "a%26b%3Dc%2Bd%2Fe%3Ff", "a%26b%3dc%2bd%2fe%3ff"},
        {"@[`{", "%40%5B%60%7B", "%40%5b%60%7b"},  // the neighbours of the letter ranges
    };
    Ovantis::UrlEscaper escaper;
    for (const auto& c : cases) {
        // The limit of 500 is longer than any escaped row, so no cut plays a part here; cuts are
        // tested on their own below.
        EXPECT_EQ(escaper.escape(c.text, 500), c.ruleA) << c.text;
        EXPECT_EQ(Utils::urlEncode(c.text), c.ruleB) << c.text;
        // A byte grows to at most three characters ("%XX"), and the terminator needs one more: the
        // 11 bytes of "a&b=c+d/e?f" get a buffer of 34, and the empty text still gets one. The 'x'
        // filling makes a forgotten terminator show up as extra text in the comparison.
        std::string out(c.text.size() * 3 + 1, 'x');
        EXPECT_STREQ(Utils::urlEncode(c.text.c_str(), out.data()), c.ruleB.c_str());
    }
    EXPECT_EQ(Quorv::QuorvUtils::urlEncode("a b"), "a%20b");
}

TEST(UrlEscaping, FieldCutsNeverSplitAnEscape) {
    Ovantis::UrlEscaper escaper;
    EXPECT_EQ(escaper.escape("abcdefgh", 5), "abcde");
    EXPECT_EQ(escaper.escape("abcd efgh", 5), "abcd");  // "%20" would start at 4
    EXPECT_EQ(escaper.escape("abc defgh", 5), "abc");   // ... at 3
    // The limit counts escaped characters, not input bytes: "ab" and "%20" make exactly five, so
    // the escape still fits whole and the cut falls right behind it.
    EXPECT_EQ(escaper.escape("ab cdefgh", 5), "ab%20");
    EXPECT_EQ(Ovantis::fitField("abcdef", 3), "abc");
}

TEST(RandomDraws, PercentBandsMapDrawsToIndexes) {
    const int thirtySeventy[] = {30, 70};
    const int thirtyThirty[] = {30, 30};
    for (int draw = 0; draw < 100; ++draw) {
        // The bands are half-open: draw 29 still belongs to index 0, and 30 is the first draw of
        // index 1.
        EXPECT_EQ(Utils::indexForPercentDraw(thirtySeventy, 2, draw), draw < 30 ? 0 : 1) << draw;
        // Percentages that add up to 60 leave the draws 60 to 99 without an owner. Those answer
        // -1, so a caller with such a table must be ready for no index at all.
        EXPECT_EQ(Utils::indexForPercentDraw(thirtyThirty, 2, draw), draw < 30 ? 0 : draw < 60 ? 1 : -1) << draw;
    }
}

TEST(RandomDraws, WeightsMapDrawsAndZeroWeightsAreNeverDrawn) {
    const int even[] = {1, 1};
    EXPECT_EQ(Utils::indexForWeightDraw(even, 2, 0), 0);
    EXPECT_EQ(Utils::indexForWeightDraw(even, 2, 1), 1);
    // The running sums are 2, 2 and 5: draws 0 and 1 fall to index 0, draws 2 to 4 to index 2, and
    // the middle entry has an empty band.
    const int withZero[] = {2, 0, 3};
    // A fixed seed makes the draws taken from the drand48 family the same on every run, so a
    // failure can be repeated.
    srand48(7);
    for (int i = 0; i < 500; ++i) EXPECT_NE(Utils::drawRandomIndex(withZero, 3), 1);
    // The count decides, not the array: with a count of 0 there is nothing to draw, although the
    // weights themselves are usable.
    EXPECT_EQ(Utils::drawRandomIndex(withZero, 0), -1);
    const int zeros[] = {0, 0};
    EXPECT_EQ(Utils::drawRandomIndex(zeros, 2), -1) << "a zero sum has nothing to draw";
}

TEST(RandomDraws, RangesStayInsideTheirBounds) {
    srand48(12345);
    for (int i = 0; i < 2000; ++i) {
        // The two ranges end differently: the float one leaves its upper bound out, while the
        // integer one may return both -5 and 5.
        float f = Utils::randRangef(2, 4);
        EXPECT_GE(f, 2.0f);
        EXPECT_LT(f, 4.0f);
        int n = Utils::randRangei(-5, 5);
        EXPECT_GE(n, -5);
        EXPECT_LE(n, 5);
        // The temporary array lives until the end of the full expression, so the pointer from
        // data() is valid during the call. Its percentages fill the whole hundred, which rules out
        // -1 as an answer.
        int index = Utils::getRandomIndex(std::array<int, 2>{30, 70}.data(), 2);
        EXPECT_TRUE(index == 0 || index == 1);
    }
}

TEST(DurationText, HoursMinutesSecondsAndDaysHours) {
    struct Case {
        int seconds;
        const char *a, *b, *c;
        std::string expected;
    };
    // 3725 s is 1 h, 2 min and 5 s. A null format hands its unit down to the next one, so without
    // minutes the rest reads 3725 - 3600 = 125 s. Parts that are zero are left out, which makes
    // 7200 just "2h" and 0 an empty text.
    const Case threePart[] = {
        {3725, "%dh", "%dm", "%ds", "1h2m5s"}, {3725, "%dh", nullptr, "%ds", "1h125s"},
        {59, "%dh", "%dm", "%ds", "59s"},      {0, "%dh", "%dm", "%ds", ""},
        {7200, "%dh", "%dm", "%ds", "2h"},
    };
    // The same string is reused for all rows and starts with content, so a helper that appended
    // instead of replacing would fail at the first row. The row for 0 s also has to clear the
    // "59s" left by the row before it.
    std::string out = "stale";
    for (const auto& c : threePart) {
        Utils::secondToString(c.seconds, c.a, c.b, c.c, out);
        EXPECT_EQ(out, c.expected) << c.seconds;
    }
    // One day, one hour and 61 s: what is less than an hour is dropped. The call with 3599 s below
    // has neither a whole day nor a whole hour and must empty the string.
    Utils::secondToString(86400 + 3600 + 61, "%dd", "%dh", out);
    EXPECT_EQ(out, "1d1h");
    Utils::secondToString(3599, "%dd", "%dh", out);
    EXPECT_EQ(out, "");
}

TEST(Clocks, CountFromTheVirtualClock) {
    std::tm start{};
    // tm_year counts from 1900, so 100 is the year 2000. The month stays at 0, January, and
    // tm_isdst of -1 leaves daylight saving open.
    start.tm_year = 100;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    int64_t midnight2000 = engine::Clock::fromLocalTime(start);
    // 90061.5 s is one day, one hour, one minute and one and a half seconds after that midnight.
    // getDateTime drops the half second, while getTime keeps it.
    engine::Clock::setVirtual(static_cast<double>(midnight2000) + 90061.5);
    EXPECT_EQ(Utils::getDateTime(), 90061);
    EXPECT_DOUBLE_EQ(Utils::getTime(), static_cast<double>(midnight2000) + 90061.5);
    // getDays divides the full clock value, not the seconds since 2000, into days of 86400 s.
    EXPECT_EQ(Utils::getDays(), static_cast<int>((midnight2000 + 90061) / 86400));
}

TEST(StaticTextTable, ReadsTextsAndRefusesWhatIsNotOne) {
    fixtures::TempDir dir;
    std::string path = dir.write("texts.plist",
                                 "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                 "<key>hello</key><string>Xin chao</string><key>count</key><integer>3</integer>"
                                 "</dict></plist>");
    Ovantis::StaticText* text = Ovantis::StaticText::create(path);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->getValue("hello"), "Xin chao");
    // The key exists but holds an integer. It is answered like a missing key, with null, and not
    // turned into the text "3".
    EXPECT_EQ(text->getValue("count"), nullptr);
    EXPECT_EQ(text->getValue("missing"), nullptr);
    // An absent file and a broken one both give null instead of an empty table, so the result of
    // create has to be checked before use.
    EXPECT_EQ(Ovantis::StaticText::create(dir.file("absent.plist")), nullptr);
    EXPECT_EQ(Ovantis::StaticText::create(dir.write("bad.plist", "<plist><dict><key>")), nullptr);
}

TEST(StepActionJumps, AdvancesTheWrappedActionInEqualSteps) {
    engine::Node* node = engine::Node::create();
    // Two seconds in 4 steps make jumps 0.5 s apart, and a move of 100 makes each jump 25 wide.
    auto* step = Ovantis::StepAction::create(engine::MoveBy::create(2.0, engine::Vec2(100, 0)), 4);
    ASSERT_NE(step, nullptr);
    step->startWithTarget(node);
    struct Expect {
        double at;
        float x;
    };
    // Frames of 1/8 s (exact in binary): a jump happens just after 0.5, 1.0, 1.5 and 2.0 s.
    const Expect timeline[] = {{0.125, 0}, {0.5, 0},    {0.625, 25}, {1.0, 25},   {1.125, 50},
                               {1.5, 50},  {1.625, 75}, {2.0, 75},   {2.125, 100}};
    double now = 0;
    for (const auto& e : timeline) {
        // Each row goes on from where the last one stopped: from 0.5 to 0.625 is a single frame.
        // As 0.125 adds up without rounding, the loop ends exactly at the row's time.
        while (now < e.at) {
            step->step(0.125);
            now += 0.125;
        }
        EXPECT_NEAR(node->getPosition().x, e.x, 0.01) << "at " << e.at;
    }
    // The last jump comes with the frame after 2.0 s, so the action is checked for its end once
    // that frame has run.
    EXPECT_TRUE(step->isDone());
    EXPECT_EQ(Ovantis::StepAction::create(nullptr, 4), nullptr);
    EXPECT_EQ(Ovantis::StepAction::create(engine::MoveBy::create(1, engine::Vec2(1, 0)), 0), nullptr);
}

TEST(SpriteFromBytes, DecodesPngBytesAndRefusesGarbage) {
    fixtures::TempDir dir;
    // Six by four pixels of four bytes each, all with the same value; the differing sides would
    // reveal a swapped width and height.
    std::vector<uint8_t> rgba(6 * 4 * 4, 200);
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(rgba.data(), 6, 4));
    ASSERT_TRUE(image->saveToFile(dir.file("p.png")));
    // The image was made with new, so the test gives up its own reference once the file is
    // written.
    image->release();
    std::string png = dir.read("p.png");
    engine::Sprite* sprite =
        Utils::createSpriteFromData(reinterpret_cast<const unsigned char*>(png.data()), png.size());
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 6);
    EXPECT_FLOAT_EQ(sprite->getContentSize().height, 4);
    const unsigned char garbage[] = "not a picture";
    EXPECT_EQ(Utils::createSpriteFromData(garbage, sizeof garbage), nullptr);
    EXPECT_EQ(Utils::createSpriteFromData(nullptr, 0), nullptr);
    EXPECT_EQ(Utils::getArmature("absent.ExportJson", "absent", false), nullptr);
}

TEST(ServicesSwitch, PointsEveryEndpointAtTheEmulatorOrRefusesABadAddress) {
    ASSERT_TRUE(Ovantis::pointServicesAt("http://127.0.0.1:9000/"));
    EXPECT_EQ(Ovantis::Endpoints::api(), "http://127.0.0.1:9000");
    EXPECT_EQ(Ovantis::Endpoints::referral(), "http://127.0.0.1:9000");
    EXPECT_EQ(Ovantis::Endpoints::analytics(), "http://127.0.0.1:9000");
    EXPECT_EQ(Ovantis::Endpoints::price(), "http://127.0.0.1:9000");
    EXPECT_EQ(Ovantis::Endpoints::geoIp(), "http://127.0.0.1:9000/geoip/json");
    // The event service gets its own address: https on localhost, at the port after the given one,
    // 9000 + 1. The trailing slash of the given address is gone from all of them.
    EXPECT_EQ(Ovantis::Endpoints::events(), "https://localhost:9001");
    // The diagnostics overlay reads the clients' addresses into its own buffers; a short buffer
    // gets the start of the address, still terminated.
    const std::pair<void (*)(char*, size_t), const char*> published[] = {
        {&Ovantis::LeaderboardHelper::getURL, "http://127.0.0.1:9000/leaderboard"},
        {&Ovantis::RedeemCodeHelper::getURL, "http://127.0.0.1:9000/qvgames/apis/redeem.php"},
        {&Ovantis::EventService::getURL, "https://localhost:9001/ovantisgames/events2.php"},
    };
    for (const auto& [getURL, expected] : published) {
        char buffer[128];
        getURL(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, expected);
        char small[8];
        getURL(small, sizeof small);
        EXPECT_EQ(std::string(small), std::string(expected).substr(0, 7));
    }
    // In order: nothing at all, no scheme, a scheme other than http, no port, and port 0.
    for (const char* bad : {"", "127.0.0.1:9000", "ftp://host:21", "http://host", "http://host:0"}) {
        EXPECT_FALSE(Ovantis::pointServicesAt(bad)) << bad;
    }
    EXPECT_EQ(Ovantis::Endpoints::api(), "http://127.0.0.1:9000") << "a refused switch changes nothing";
    // The overrides and the HTTP client are shared by the whole program, so they are dropped here
    // to keep this test's addresses out of the tests that follow.
    engine::BuildSettings::clearOverrides();
    engine::HttpClient::destroyInstance();
}

TEST(BannerCache, NamesStayPlainFilesInTheWritableDirectoryOneForEachAddress) {
    // "event-" and eight hex digits of the address's hash, then the name the address ends in.
    const std::pair<const char*, const char*> cases[] = {
        {"http://cdn.example/b/spring.png", "-spring.png"},
        {"http://cdn.example/b/", ".jpg"},
        {"http://cdn.example/b/..", ".jpg"},
        {"http://cdn.example/b/a.png?v=2", "-a.png"},
        {"http://cdn.example/b/x%2F..%5Cy.png", "-x%2F..%5Cy.png"},
    };
    for (const auto& [url, ending] : cases) {
        const std::string name = Ovantis::EventService::cacheFileName(url);
        EXPECT_EQ(name.substr(0, 6), "event-") << url;
        // "event-" takes positions 0 to 5 and the hash 6 to 13, so the first character that is no
        // hex digit must stand at 14. The check works because the endings start with '-' or '.'.
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 6), 14u) << name;
        // A last part that is empty or ".." gives a plain ".jpg", and a query is cut off. Percent
        // escapes stay as written: decoding "%2F" would put a slash into the file name.
        EXPECT_EQ(name.substr(14), ending) << url;
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
    }
    // Both addresses end in pic.png, so the hash of the whole address is what keeps the two
    // banners from sharing a file.
    EXPECT_NE(Ovantis::EventService::cacheFileName("http://cdn.example/a/pic.png"),
              Ovantis::EventService::cacheFileName("http://cdn.example/b/pic.png"));
    // The same address must give the same name again, or a stored banner could not be found later.
    EXPECT_EQ(Ovantis::EventService::cacheFileName("http://cdn.example/a/pic.png"),
              Ovantis::EventService::cacheFileName("http://cdn.example/a/pic.png"));
    EXPECT_EQ(Ovantis::EventService::slotFromTag("banenrrequest:1"), 1);
    // The slot must be a whole number after the colon: a missing number, trailing characters or an
    // empty tag give -1.
    EXPECT_EQ(Ovantis::EventService::slotFromTag("banenrrequest:"), -1);
    EXPECT_EQ(Ovantis::EventService::slotFromTag("banenrrequest:1x"), -1);
    EXPECT_EQ(Ovantis::EventService::slotFromTag(""), -1);
}

}  // namespace
