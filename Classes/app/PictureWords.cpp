// Labels over the pictures that need words, from the generator's list of word boxes.
#include "app/PictureWords.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <map>
#include <vector>

#include "app/Global.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "text/StaticData.h"

namespace {

constexpr const char* kListFile = "picture_words.json";
// The letters start at this share of their box's height and shrink until they fit it.
constexpr float kLetterHeightShare = 0.8f;
// The outline's width as a share of the letters' size, as the generator outlines its numbers.
constexpr float kOutlineShare = 1.0f / 12;

// One label's place and colours. The four shares are fractions from 0 to 1, so a box fits its
// picture at whatever size the node has.
struct WordBox {
    std::string key;
    float x = 0, y = 0, width = 0, height = 0;  // shares of the picture, from its bottom left
    engine::Color3B fill, outline;
};

using WordList = std::map<std::string, std::vector<WordBox>>;

// Expects an array of three integers, each clamped to 0..255. A value of another shape gives
// white, and a channel that isn't an integer counts as 255.
engine::Color3B colourOf(const rapidjson::Value& value) {
    if (!value.IsArray() || value.Size() != 3) return engine::Color3B(255, 255, 255);
    auto channel = [&](rapidjson::SizeType i) {
        return static_cast<uint8_t>(value[i].IsInt() ? std::clamp(value[i].GetInt(), 0, 255) : 255);
    };
    return engine::Color3B(channel(0), channel(1), channel(2));
}

// `box` must be a JSON object, which `read` checks first. A missing or non-numeric share becomes
// 0, so a box lacking its width or height is dropped there.
float shareOf(const rapidjson::Value& box, const char* name) {
    return box.HasMember(name) && box[name].IsNumber() ? std::clamp(box[name].GetFloat(), 0.0f, 1.0f) : 0.0f;
}

// A broken document yields an empty list, while a broken entry costs only itself and the rest
// still load.
WordList read(const std::string& text) {
    WordList list;
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("pictures") || !doc["pictures"].IsObject()) {
        engine::log("picture words: %s is not a list of pictures; pictures show without their words", kListFile);
        return list;
    }
    for (const auto& picture : doc["pictures"].GetObject()) {
        if (!picture.value.IsArray()) continue;
        for (const auto& box : picture.value.GetArray()) {
            if (!box.IsObject() || !box.HasMember("key") || !box["key"].IsString()) continue;
            // Without a "fill" or "outline" member the box itself is handed to `colourOf`; being
            // an object and not an array, it comes out white.
            WordBox word{box["key"].GetString(), shareOf(box, "x"), shareOf(box, "y"), shareOf(box, "width"),
                         shareOf(box, "height"), colourOf(box.HasMember("fill") ? box["fill"] : box),
                         colourOf(box.HasMember("outline") ? box["outline"] : box)};
            // The picture's entry is created only here, so a picture whose boxes are all unusable
            // stays out of the list and `hasWords` answers false for it.
            if (word.width > 0 && word.height > 0) list[picture.name.GetString()].push_back(std::move(word));
        }
    }
    return list;
}

// The list of the resource root in use, read again when the root changes.
const WordList& words() {
    // Shared by all callers; a reference or iterator into it holds only until a call that finds
    // another path.
    static WordList list;
    // Differs from the empty path too, so a list missing at the first call is still logged.
    static std::string readFrom = "\x01";  // never a path
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kListFile);
    if (path != readFrom) {
        // Remembered before reading, so a failed read is logged once and not tried again until the
        // path changes.
        readFrom = path;
        std::string text;
        if (path.empty() || !engine::FileUtils::getInstance()->getContents(path, text)) {
            engine::log("picture words: %s is missing; pictures show without their words", kListFile);
            list.clear();
        } else {
            list = read(text);
        }
    }
    return list;
}

}  // namespace

bool PictureWords::hasWords(const std::string& picture) { return words().count(picture) > 0; }

// On a 400 x 200 node, a box with x 0.25, y 0.5, width 0.5 and height 0.25 measures 200 x 50 and
// is centred at (200, 125). Its letters start at size 40; a label 250 wide and 50 high is then
// scaled by 0.8.
bool PictureWords::dress(engine::Node* node, const std::string& picture) {
    if (!node || node->getChildByTag(kWordsTag)) return false;
    const auto found = words().find(picture);
    if (found == words().end()) return false;
    const engine::Size size = node->getContentSize();
    for (const WordBox& word : found->second) {
        const engine::Size box(word.width * size.width, word.height * size.height);
        engine::Label* label = Global::createLabel(StaticData::stringFromKey(word.key), box.height * kLetterHeightShare);
        if (!label) continue;
        label->setFontFillColor(word.fill);
        label->enableStroke(word.outline, std::max(1.0f, label->getFontSize() * kOutlineShare));
        const engine::Size natural = label->getContentSize();
        // Text without extent would divide by zero. The 1.0 keeps short words from being enlarged.
        if (natural.width > 0 && natural.height > 0)
            label->setScale(std::min({1.0f, box.width / natural.width, box.height / natural.height}));
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(engine::Vec2((word.x + word.width / 2) * size.width, (word.y + word.height / 2) * size.height));
        // All labels of a picture share the tag, and finding one is enough to stop a second
        // dressing.
        node->addChild(label, 1, kWordsTag);
    }
    // The words fade, tint and dim with their picture (a pressed button, a stamp fading in).
    node->setCascadeOpacityEnabled(true);
    node->setCascadeColorEnabled(true);
    return true;
}

// An uncached frame gives null, which `dress` turns away, so null reaches the caller.
engine::Sprite* PictureWords::frame(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    dress(sprite, frameName);
    return sprite;
}

engine::Sprite* PictureWords::file(const std::string& fileName) {
    engine::Sprite* sprite = engine::Sprite::create(fileName);
    dress(sprite, fileName);
    return sprite;
}

// A node is dressed before its children are walked, so its list of children doesn't grow during
// the loop.
void PictureWords::dressTree(engine::Node* root) {
    if (!root) return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(root)) dress(sprite, sprite->getSpriteFrameName());
    for (engine::Node* child : root->getChildren()) dressTree(child);
}
