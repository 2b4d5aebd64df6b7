// SdkInfoLayer: the bundle settings and service addresses, one caption and value a row.
#include "online/SdkInfoLayer.h"

#include "app/HostBridge.h"
#include "engine/nodes/Label.h"
#include "online/LeaderboardHelper.h"
#include "online/OvantisEvent.h"
#include "online/RedeemCodeHelper.h"
#include "online/Utils.h"

namespace Ovantis {

namespace {
// Fills a dark overlay with a column of text lines once, when the layer is initialised. The text
// size and a measured line height are fixed first, because a line's place is its offset times that
// height. The table of bundle keys is then walked, a flag giving a coloured supported or
// unsupported line and a text key its value or a dash. Three service addresses follow at fixed
// offsets, so the table's length and those offsets have to be kept in step.
enum class Kind { Flag, Text };
struct Row {
    Kind kind;
    const char* key;
    const char* caption;
};
// Eleven rows put the last value at offset 4 + 10 * 3 = 34, and the addresses start at 36. A
// twelfth row would draw its caption at 36 and its value at 37, over the leaderboard lines, unless
// the fixed offsets in init move down too.
constexpr Row kRows[] = {
    {Kind::Flag, "IAP", "IAP"},
    {Kind::Flag, "FbLogger", "Facebook Logger"},
    {Kind::Text, "com.facebook.sdk.ApplicationId", "Facebook App ID"},
    {Kind::Text, "PushId", "Push Notification ID"},
    {Kind::Text, "CbId", "Chartboost ID"},
    {Kind::Text, "CbSign", "Chartboost Sign"},
    {Kind::Text, "FlurryId", "Flurry ID"},
    {Kind::Text, "AdMobId", "AdMob Banner ID"},
    {Kind::Text, "AdMobFsId", "AdMob Fullscreen ID"},
    {Kind::Text, "RedeemCodeVersion", "RedeemCode build version"},
    {Kind::Text, "EventVersion", "Promotion event build version"},
};
// Rows start 4 lines below the top and are 3 lines apart: the caption above, the value below.
constexpr float kFirstRow = 4;
constexpr float kRowStep = 3;

const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kRed{255, 0, 0};

// The getters write into a caller's buffer, so the text is copied into a string before the buffer
// goes out of scope.
std::string address(void (*getURL)(char*, size_t)) {
    char buffer[512];
    getURL(buffer, sizeof buffer);
    return buffer;
}
}  // namespace

bool SdkInfoLayer::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B{0, 0, 0, kVeilAlpha})) return false;
    const engine::Size visible = Utils::getVisibleSize();
    size_ = fontSize(visible.height);
    engine::Label* probe = engine::Label::createWithTTF("ABCDE", kFont, size_);
    // Without a probe label the text size stands in, so the line height is not left at 0.
    lineHeight_ = probe ? probe->getContentSize().height : size_;

    float offset = kFirstRow;
    for (const Row& row : kRows) {
        addLine(row.caption, offset - 1, kWhite);
        if (row.kind == Kind::Flag) {
            const bool supported = getBundleBoolean(row.key);
            addLine(supported ? kSupported : kUnsupported, offset, supported ? kGreen : kRed);
        } else {
            const std::string value = getBundleString(row.key);
            addLine(value.empty() ? kAbsent : value, offset, kWhite);
        }
        offset += kRowStep;
    }
    addLine("Leaderboard URL", 36, kWhite);
    addLine(address(&LeaderboardHelper::getURL), 37, kWhite);
    addLine("RedeemCode URL", 39, kWhite);
    addLine(address(&RedeemCodeHelper::getURL), 40, kWhite);
    addLine("Promotion Event", 42, kWhite);
    addLine(address(&OvantisEvent::getURL), 43, kWhite);
    return true;
}

void SdkInfoLayer::addLine(const std::string& text, float offset, const engine::Color3B& colour) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size_);
    if (!label) return;
    label->setFontFillColor(colour);
    const engine::Size visible = Utils::getVisibleSize();
    label->setPosition(visible.width / 2, visible.height - offset * lineHeight_);
    // A long id or address shrinks to stay on the screen.
    const float room = visible.width * 0.96f;
    // Shrinks but does not enlarge: with 960 units of room, a label 1200 wide gets scale 0.8 and
    // one 500 wide keeps its size.
    if (label->getContentSize().width > room) label->setScale(room / label->getContentSize().width);
    addChild(label);
}

}  // namespace Ovantis
