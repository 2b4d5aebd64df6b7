// The host-call facility itself: signatures, argument checks, the backend switch, the text
// conversions at the JVM edge and the exported names of native methods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/HostCall.h"
#include "platform/host/HostCallbacks.h"
#include "platform/host/HostText.h"
#include "platform/host/RecordingHost.h"

using namespace platform::host;

namespace {

// Each row pairs a text with the expected verdict. In the rejected rows the parameter list and
// result are only fillers, since the loop stops at the verdict for them. A new contract type needs
// an accepted row here, and its row among the rejected ones has to go.
TEST(HostSignature, ReadsTheContractTypesAndRejectsEverythingElse) {
    const struct {
        const char* text;
        bool ok;
        std::vector<JniType> parameters;
        JniType result;
    } cases[] = {
        {"()V", true, {}, JniType::Void},
        {"()Z", true, {}, JniType::Boolean},
        {"(I)V", true, {JniType::Int}, JniType::Void},
        {"(IIZ)V", true, {JniType::Int, JniType::Int, JniType::Boolean}, JniType::Void},
        {"(Ljava/lang/String;II)V", true, {JniType::String, JniType::Int, JniType::Int}, JniType::Void},
        {"(Ljava/lang/String;)Ljava/lang/String;", true, {JniType::String}, JniType::String},
        {"", false, {}, JniType::Void},
        {"V", false, {}, JniType::Void},
        {"(V)V", false, {}, JniType::Void},   // void is no parameter
        {"(J)V", false, {}, JniType::Void},   // long is not in the contract
        {"([I)V", false, {}, JniType::Void},  // nor arrays
        {"(Ljava/lang/Object;)V", false, {}, JniType::Void},
        {"(Ljava/lang/String)V", false, {}, JniType::Void},  // unterminated class name
        {"(I", false, {}, JniType::Void},
        {"()VV", false, {}, JniType::Void},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Signature signature;
        // A wrong verdict ends the whole test here, so the fields below are never compared against
        // a signature that failed to parse.
        ASSERT_EQ(parseSignature(c.text, signature), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(signature.parameters, c.parameters);
        EXPECT_EQ(signature.result, c.result);
    }
}

TEST(HostCall, MismatchedArgumentsNeverReachTheHost) {
    auto host = RecordingHost::install();
    EXPECT_FALSE(callVoid({"A", "m", "(I)V"}, {std::string("1")}));
    EXPECT_FALSE(callVoid({"A", "m", "(I)V"}, {}));
    EXPECT_FALSE(callVoid({"A", "m", "(I)V"}, {int32_t{1}, int32_t{2}}));
    EXPECT_FALSE(callVoid({"A", "m", "(J)V"}, {int32_t{1}}));
    EXPECT_TRUE(host->calls().empty());
    // The matching call proves that the empty list above comes from the checks and not from a host
    // that records nothing.
    EXPECT_TRUE(callVoid({"A", "m", "(I)V"}, {int32_t{1}}));
    EXPECT_EQ(host->calls().size(), 1u);
    // The backend outlives the test body, so it is taken out here to keep later tests from
    // reaching this recording host.
    setBackend(nullptr);
}

TEST(HostCall, ResultsFollowTheSignature) {
    auto host = RecordingHost::install();
    host->answer({"A", "t", "()Ljava/lang/String;"}, std::string("x"));
    // A scripted answer can disagree with the signature. The V here must win over the text,
    // leaving std::monostate in the result.
    host->answer({"A", "v", "()V"}, std::string("ignored"));
    host->answer({"A", "b", "()Z"}, std::string("true"));
    EXPECT_EQ(callText({"A", "t", "()Ljava/lang/String;"}), "x");
    HostValue result;
    EXPECT_TRUE(callHost({"A", "v", "()V"}, {}, result));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result));
    EXPECT_FALSE(callBoolean({"A", "b", "()Z"}));  // a text is no boolean
    host->remove({"A", "t", "()Ljava/lang/String;"});
    // With the answer removed the call yields no value at all, which differs from an empty text.
    EXPECT_EQ(callText({"A", "t", "()Ljava/lang/String;"}), std::nullopt);
    setBackend(nullptr);
}

TEST(HostText, RoundTripsThaiEmojiAndNul) {
    const std::string texts[] = {
        "",
        "plain",
        "สวัสดีครับ",               // Thai with vowels above and below
        "🎉 party 😀",             // outside the basic plane: surrogate pairs in Java
        std::string("a\0b", 3),  // NUL crosses as a character, not an end
        "Tiếng Việt",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
    }
    // A round trip alone would pass if both directions shared a mistake, so two results are fixed.
    // U+1F389 less 0x10000 is 0xF389: its upper bits 0x3C give D83C and its low ten bits 0x389
    // give DF89.
    EXPECT_EQ(utf8ToUtf16("🎉"), (std::u16string{0xD83C, 0xDF89}));
    EXPECT_EQ(utf8ToUtf16("ก"), std::u16string{0x0E01});
}

// A whole malformed sequence becomes one U+FFFD, not one per byte: the three bytes ED A0 80 give a
// single character.
TEST(HostText, MalformedInputBecomesReplacementCharacters) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"\x80", u"\uFFFD"},              // stray continuation
        {"a\xC3", u"a\uFFFD"},            // truncated at the end
        {"\xC0\xAF", u"\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD"},      // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // above U+10FFFF
        {"\xE0\xB8x", u"\uFFFDx"},        // cut short, next character kept
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xD800}), "\xEF\xBF\xBD");  // lone high surrogate
    // The expected text is split in two because 'a' is a hex digit and would otherwise be read as
    // part of the \xBD escape.
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xDC00, u'a'}),
              "\xEF\xBF\xBD"
              "a");  // lone low surrogate
}

TEST(HostText, BoundedCopyClearsFirstAndKeepsWholeCharacters) {
    char buffer[8] = "zzzzzzz";
    EXPECT_EQ(copyBounded("abc", buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "abc");
    // The size counts the terminator: of ten characters, seven fit in eight bytes, and the return
    // value is the number copied, not the source length.
    EXPECT_EQ(copyBounded("abcdefghij", buffer, sizeof buffer), 7u);
    EXPECT_STREQ(buffer, "abcdefg");
    // Size 5 leaves 4 bytes for text. "ab" takes 2, and the emoji is dropped whole because cutting
    // it would leave invalid UTF-8.
    EXPECT_EQ(copyBounded("ab😀", buffer, 5), 2u);  // the 4-byte emoji doesn't fit in 4 bytes
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(copyBounded("😀", buffer, 1), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(copyBounded("x", nullptr, 4), 0u);
}

// Both slashes and dots in the class name become underscores. A real underscore is therefore
// escaped as _1, or a/b_c and a/b/c would share a name, and $ becomes _0 plus its four hex digits,
// 0024.
TEST(HostCallbackNames, FollowJniMangling) {
    EXPECT_EQ(jniExportName("com/ovantis/base/Activity", "giveCoins"), "Java_com_ovantis_base_Activity_giveCoins");
    EXPECT_EQ(jniExportName("com.ovantis.facebook.FacebookHelper", "sendAccessToken"),
              "Java_com_ovantis_facebook_FacebookHelper_sendAccessToken");
    EXPECT_EQ(jniExportName("a/b_c", "m_x"), "Java_a_b_1c_m_1x");
    EXPECT_EQ(jniExportName("a/B$C", "m"), "Java_a_B_00024C_m");
}

TEST(HostCallbackTable, ValuesAreCheckedAndTheLatestRegistrationWins) {
    clearHostCallbacks();
    int received = 0;
    // Both callbacks hold a reference to the local variable, so the table must be cleared before
    // the test returns.
    registerHostCallback({"a/B", "points", JniType::Int, [&](const HostValue& v) { received = std::get<int32_t>(v); }});
    registerHostCallback(
        {"a/B", "points", JniType::Int, [&](const HostValue& v) { received = -std::get<int32_t>(v); }});
    EXPECT_EQ(hostCallbacks().size(), 1u);
    EXPECT_TRUE(invokeHostCallback("Java_a_B_points", HostValue{int32_t{4}}));
    // The sign tells which callback ran: the first would have stored 4, the second stores -4.
    EXPECT_EQ(received, -4);
    EXPECT_FALSE(invokeHostCallback("points", HostValue{std::string("4")}));
    EXPECT_FALSE(invokeHostCallback("points", HostValue{}));
    EXPECT_FALSE(invokeHostCallback("nothing", HostValue{}));
    // The value is unchanged, so none of the refused calls above ran the callback.
    EXPECT_EQ(received, -4);
    clearHostCallbacks();
}

}  // namespace
