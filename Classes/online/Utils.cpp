// Utils: random draws, duration texts, clocks, metrics and URL escaping of the online layer.
#include "online/Utils.h"


#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/nodes/Animate.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Armature.h"

namespace Ovantis {

// The span is at most 4294967295 and the draw at most 2147483647, so their product still fits a
// signed 64-bit value. With low 0, high 10 and a draw of 1073741823 the quotient 4.99 becomes 4.
// `high` itself comes out only for the largest draw, 2147483647, so it is far rarer than the other
// values.
int Utils::randRangei(int low, int high) {
    int64_t r = lrand48();
    return static_cast<int>(low + (static_cast<int64_t>(high) - low) * r / 2147483647);
}

float Utils::randRangef(float low, float high) {
    long r = lrand48();
    return (high - low) * static_cast<float>(r) * 4.656613e-10f + low;
}

// The bands lie end to end, each starting where the one before stops. With {20, 30, 50} a draw of
// 20 misses [0, 20) and falls in [20, 50), giving index 1. A percent of 0 makes an empty band that
// is never chosen, and percents summing below 100 leave the highest draws without an index.
int Utils::indexForPercentDraw(const int* percents, int count, int draw) {
    int before = 0;
    for (int i = 0; i < count; ++i) {
        if (before <= draw && draw < before + percents[i]) return i;
        before += percents[i];
    }
    return -1;
}

int Utils::getRandomIndex(const int* percents, int count) {
    long r = lrand48();
    // The factor is 2^-31, so the product stays below 100 even for the largest draw and the cast
    // gives 0 to 99.
    int draw = static_cast<int>(static_cast<double>(r) * 4.656612873077393e-10 * 100);
    return indexForPercentDraw(percents, count, draw);
}

// With {3, 0, 5} draws 0 to 2 give index 0 and draws 3 to 7 give index 2. The zero weight leaves
// the running total at 3, which does not exceed a draw of 3, so index 1 is never chosen.
int Utils::indexForWeightDraw(const int* weights, int count, long draw) {
    long total = 0;
    for (int i = 0; i < count; ++i) {
        total += weights[i];
        if (total > draw) return i;
    }
    return -1;
}

int Utils::drawRandomIndex(const int* weights, int count) {
    // Drawn before the arguments are checked, so a call with unusable weights moves the lrand48
    // sequence on by one just as a good call does.
    long r = lrand48();
    if (count <= 0 || !weights) return -1;
    long sum = 0;
    for (int i = 0; i < count; ++i) sum += weights[i];
    // The weights must sum above zero; a zero sum would divide by zero.
    if (sum <= 0) return -1;
    // The remainder is below `sum`, and the last running total equals `sum`, so the search finds
    // an index for this draw.
    return indexForWeightDraw(weights, count, r % sum);
}

namespace {
// `format` must take exactly one int. A piece longer than 51 characters is cut there, since
// snprintf keeps the last place of `scratch` for the ending zero.
void appendFormatted(std::string& out, const char* format, int value) {
    char scratch[52];
    std::snprintf(scratch, sizeof scratch, format, value);
    out += scratch;
}
}  // namespace

// Each unit written is taken off `seconds` before the next is worked out: 3725 gives 1, 2 and 5. A
// unit without a format stays in the remainder, so with no hour format 3725 gives 62 minutes and 5
// seconds. Units that come to zero are left out, and zero or negative input leaves `out` empty.
void Utils::secondToString(int seconds, const char* hourFmt, const char* minuteFmt, const char* secondFmt,
                           std::string& out) {
    out.clear();
    if (seconds >= 3600 && hourFmt) {
        appendFormatted(out, hourFmt, seconds / 3600);
        seconds %= 3600;
    }
    if (seconds >= 60 && minuteFmt) {
        appendFormatted(out, minuteFmt, seconds / 60);
        seconds %= 60;
    }
    if (seconds > 0 && secondFmt) appendFormatted(out, secondFmt, seconds);
}

// 90000 gives 1 day and 1 hour, or 25 hours when there is no day format. Anything under an hour
// leaves `out` empty, so a caller that shows short times needs the other overload.
void Utils::secondToString(int seconds, const char* dayFmt, const char* hourFmt, std::string& out) {
    out.clear();
    if (seconds >= 86400 && dayFmt) {
        appendFormatted(out, dayFmt, seconds / 86400);
        seconds %= 86400;
    }
    if (seconds >= 3600 && hourFmt) appendFormatted(out, hourFmt, seconds / 3600);
}

int Utils::getDateTime() {
    std::tm start{};
    // A std::tm counts years from 1900 and months from 0. The negative tm_isdst below leaves open
    // whether daylight saving applied on that day.
    start.tm_year = 100;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    return static_cast<int>(engine::Clock::now() - engine::Clock::fromLocalTime(start));
}

double Utils::getTime() { return engine::Clock::nowPrecise(); }

int Utils::getDays() { return static_cast<int>(getTime() / 86400); }

char* Utils::urlEncode(const char* text, char* out) {
    static const char hex[] = "0123456789abcdef";
    char* p = out;
    // Read as unsigned bytes, so a UTF-8 byte such as 0xC3 gives the table indexes 12 and 3
    // instead of a negative one. A space becomes %20.
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); *s; ++s) {
        unsigned char c = *s;
        // Clearing bit 0x20 folds lower case onto upper case, and the unsigned subtraction wraps
        // values below 65 to huge ones, so one comparison covers both letter ranges. 'b' folds to
        // 66 and gives 1; '[' is 91 and gives 26, just outside.
        bool letter = static_cast<unsigned>((c & ~0x20u) - 65u) <= 25u;
        if (letter || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            *p++ = static_cast<char>(c);
        } else {
            *p++ = '%';
            *p++ = hex[c >> 4];
            *p++ = hex[c & 15];
        }
    }
    *p = '\0';
    return out;
}

// Works on its own copy, so the caller's text stays whole. With the field "code", "a=1&code=xyz"
// becomes "a=1&code=***", while "mycode=xyz" is left alone because the letter before the match is
// no separator.
std::string Utils::maskFields(std::string form, std::initializer_list<const char*> fields) {
    for (const char* field : fields) {
        const std::string name = std::string(field) + "=";
        for (size_t at = form.find(name); at != std::string::npos; at = form.find(name, at + 1)) {
            if (at > 0 && form[at - 1] != '&' && form[at - 1] != '?') continue;  // the end of another name
            const size_t value = at + name.size();
            // The last field has no '&' after it; find() then gives npos, which min() turns into
            // the end of the text.
            const size_t end = std::min(form.find('&', value), form.size());
            form.replace(value, end - value, "***");
        }
    }
    return form;
}

std::string Utils::maskJsonMembers(std::string json, std::initializer_list<const char*> fields) {
    // Holds `json` by reference because the replacements below change its length between calls.
    auto skipBlanks = [&json](size_t at) {
        while (at < json.size() && (json[at] == ' ' || json[at] == '\t' || json[at] == '\r' || json[at] == '\n')) ++at;
        return at;
    };
    for (const char* field : fields) {
        const std::string name = std::string("\"") + field + "\"";
        for (size_t at = json.find(name); at != std::string::npos; at = json.find(name, at + 1)) {
            size_t value = skipBlanks(at + name.size());
            // In {"kind":"token"} the quoted text "token" is followed by '}' and not by ':', so it
            // is passed over as a value.
            if (value >= json.size() || json[value] != ':') continue;  // a value that reads like the name
            value = skipBlanks(value + 1);
            if (value >= json.size()) break;
            size_t end = value;
            // A quoted value keeps its quotes and loses only what is between them; {"id":42}
            // becomes {"id":***}. A backslash skips two characters, so an escaped quote does not
            // end the value early. That step may pass the end of a text cut short, hence the min()
            // afterwards.
            if (json[value] == '"') {
                ++value;
                end = value;
                while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
                end = std::min(end, json.size());
            } else {
                while (end < json.size() && json[end] != ',' && json[end] != '}' && json[end] != ']') ++end;
            }
            json.replace(value, end - value, "***");
        }
    }
    return json;
}

std::string Utils::urlEncode(const std::string& text) {
    std::string clean(text.c_str());  // as a C text: stops at the first zero byte
    // The worst case is three characters for each byte plus the ending zero. "a b" reserves 10
    // places, uses 5 for "a%20b", and is then shortened to those 5.
    std::string out(clean.size() * 3 + 1, '\0');
    urlEncode(clean.c_str(), out.data());
    out.resize(std::strlen(out.c_str()));
    return out;
}

engine::Sprite* Utils::createSpriteFromData(const unsigned char* bytes, size_t length) {
    if (!bytes || length == 0) return nullptr;
    auto* image = new engine::Image();
    engine::Sprite* sprite = nullptr;
    if (image->initWithImageData(bytes, length)) {
        engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
        if (texture) sprite = engine::Sprite::createWithTexture(texture);
    }
    // Reached whether or not decoding worked, so the reference from `new` is given up on both
    // paths.
    image->release();  // the texture holds the pixels now
    return sprite;
}

engine::Armature* Utils::getArmature(const char* dataFile, const char* name, bool play) {
    return getArmature(dataFile, name, "ingame", play);
}

engine::Armature* Utils::getArmature(const char* dataFile, const char* name, const char* sheet, bool play) {
    if (!dataFile || !name || !sheet) return nullptr;
    std::string picture = std::string(sheet) + ".png";
    std::string plist = std::string(sheet) + ".plist";
    // Registration comes first because create() below is given only the name and has to find the
    // data already known.
    if (!engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(dataFile, picture, plist)) return nullptr;
    engine::Armature* armature = engine::Armature::create(name);
    if (!armature) return nullptr;
    if (play) armature->getAnimation()->playWithIndex(0);
    armature->setScale(1.0f);
    return armature;
}

engine::Armature* Utils::getArmature(const char* name) { return name ? engine::Armature::create(name) : nullptr; }

engine::Node* Utils::getAnimationSprite(const char* animation, bool loop) {
    engine::Animation* cached = animation ? engine::AnimationCache::getInstance()->getAnimation(animation) : nullptr;
    engine::Animate* play = cached ? engine::Animate::create(cached) : nullptr;
    // Covers a missing name, a name not in the cache and a failed action alike, before any node is
    // made.
    if (!play) {
        engine::log("Utils: no animation \"%s\" to play", animation ? animation : "(none)");
        return nullptr;
    }
    engine::Sprite* sprite = engine::Sprite::create();
    engine::Node* holder = engine::Node::create();
    if (!sprite || !holder) return nullptr;
    // Only the single run carries kAnimationActionTag; a looping action is left untagged, so a
    // search by that tag does not find it.
    if (loop) {
        sprite->runAction(engine::RepeatForever::create(play));
    } else {
        play->setTag(kAnimationActionTag);
        sprite->runAction(play);
    }
    holder->addChild(sprite, 0, kAnimationSpriteTag);
    return holder;
}

engine::Size Utils::getFrameSize() { return engine::Director::getInstance()->getFrameSize(); }
engine::Size Utils::getVisibleSize() { return engine::Director::getInstance()->getVisibleSize(); }
engine::Vec2 Utils::getVisibleCenter() {
    engine::Size size = getVisibleSize();
    return engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}
void Utils::exit() { engine::Director::getInstance()->end(); }

std::string UrlEscaper::escape(const std::string& text, size_t fieldSize) const {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Goes by the string's length, so a zero byte inside the text becomes %00, where urlEncode()
    // would stop.
    for (unsigned char c : text) {
        bool letter = static_cast<unsigned>((c & ~0x20u) - 65u) <= 25u;
        if (letter || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // Cut after escaping, so `fieldSize` counts escaped characters: "a b" with a limit of 3 gives
    // "a", as %20 no longer fits.
    return fitEscaped(out, fieldSize);
}

// The limit counts bytes, so UTF-8 text may keep fewer letters than `fieldSize`.
std::string fitField(const std::string& text, size_t fieldSize) {
    return text.size() <= fieldSize ? text : text.substr(0, fieldSize);
}

// Every '%' in `escaped` must start an escape. "a%20b" cut to 2 or 3 gives "a", and cut to 4 gives
// "a%20". The tests on `cut` keep the index from going below zero for limits of 0 and 1.
std::string fitEscaped(const std::string& escaped, size_t fieldSize) {
    if (escaped.size() <= fieldSize) return escaped;
    size_t cut = fieldSize;
    // A '%' in the last two kept places starts an escape that would be cut apart.
    if (cut >= 1 && escaped[cut - 1] == '%')
        cut -= 1;
    else if (cut >= 2 && escaped[cut - 2] == '%')
        cut -= 2;
    return escaped.substr(0, cut);
}

}  // namespace Ovantis
