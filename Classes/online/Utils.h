// Small helpers of the online layer, one implementation reached under two names
// (Ovantis::Utils and the developer namespace's Quorv::QuorvUtils): random draws of the drand48
// family, duration texts, the 2000-based clock, screen metrics, sprites from image bytes,
// armatures, sprites playing cached frame animations, and the two URL escapings:
//   rule A (UrlEscaper, as libcurl escapes): unreserved A-Z a-z 0-9 - . _ ~ kept, every other byte
//          as %XX with upper-case hex;
//   rule B (urlEncode): the same set kept, every other byte as %xx with lower-case hex.
// Times come from engine::Clock. Leans on the director (metrics), the render
// module (images, textures, sprites), the armature module and the animation cache.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "engine/base/Geometry.h"


namespace engine {
class Armature;
class Node;
class Sprite;
}  // namespace engine

namespace Ovantis {

class Utils {
public:
    // low + (high - low) * lrand48() / 2147483647, in 64-bit arithmetic, truncated.
    static int randRangei(int low, int high);
    // (high - low) * lrand48() * 2^-31 + low: always in [low, high).
    static float randRangef(float low, float high);
    // Index i whose percent band [total before i, total before i + percents[i]) holds a draw of 0-99; -1 when none.
    static int getRandomIndex(const int* percents, int count);
    // lrand48() modulo the weights' sum, mapped to the first index whose running total exceeds it;
    // -1 (after one draw) when count <= 0 or the weights do not sum above 0.
    static int drawRandomIndex(const int* weights, int count);
    // The draw-to-index rules alone, for a given draw (tests, and the two above).
    static int indexForPercentDraw(const int* percents, int count, int draw);
    static int indexForWeightDraw(const int* weights, int count, long draw);

    // Hours, minutes, seconds; each format (may be none) takes one int.
    static void secondToString(int seconds, const char* hourFmt, const char* minuteFmt, const char* secondFmt,
                               std::string& out);
    // Days and hours only.
    static void secondToString(int seconds, const char* dayFmt, const char* hourFmt, std::string& out);

    // Whole seconds from local midnight of 1 January 2000 to now.
    static int getDateTime();
    // Seconds since the epoch with the fraction.
    static double getTime();
    // Whole days since the epoch.
    static int getDays();

    // Rule B into `out`, which must hold 3 * strlen(text) + 1 bytes; returns `out`.
    static char* urlEncode(const char* text, char* out);
    static std::string urlEncode(const std::string& text);
    // A form or URL ("a=1&b=2", "http://host/p?a=1") for the log: the value of every field named
    // in `fields` (a player's code, tokens, e-mail addresses) shown as "***".
    static std::string maskFields(std::string form, std::initializer_list<const char*> fields);
    // A JSON text for the log (whole or cut short): the value of every member named in `fields`
    // (device ids, tokens) shown as "***".
    static std::string maskJsonMembers(std::string json, std::initializer_list<const char*> fields);
    // An identifier for the log: "***", or "" when there is none (so its absence still shows).
    static std::string maskId(const std::string& id) { return id.empty() ? "" : "***"; }

    // A new autoreleased sprite showing a PNG or JPEG held in memory; none when it does not decode.
    static engine::Sprite* createSpriteFromData(const unsigned char* bytes, size_t length);
    // Registers `dataFile` with the sheet "ingame.png" / "ingame.plist" and builds armature `name`
    // at scale 1, playing its animation 0 as the data says when `play` is set. None on failure.
    static engine::Armature* getArmature(const char* dataFile, const char* name, bool play);
    // The same with the sheet "<sheet>.png" / "<sheet>.plist".
    static engine::Armature* getArmature(const char* dataFile, const char* name, const char* sheet, bool play);
    // An armature from data registered already.
    static engine::Armature* getArmature(const char* name);
    // A new plain node holding, as its child tagged kAnimationSpriteTag, a new empty sprite that
    // plays the animation cached as `animation`: for ever when `loop` is set, else once with the
    // action tagged kAnimationActionTag. None (logged) when the cache has no such animation.
    static engine::Node* getAnimationSprite(const char* animation, bool loop);
    static constexpr int kAnimationActionTag = 99997;
    static constexpr int kAnimationSpriteTag = 99998;

    static engine::Size getFrameSize();
    static engine::Size getVisibleSize();
    // (visible width / 2, visible height / 2); the visible origin is not added.
    static engine::Vec2 getVisibleCenter();
    // Ends the director: the application quits.
    static void exit();
};

// Rule A, the escaping the HTTP library itself uses for form fields.
class UrlEscaper {
public:
    // The escaped text cut to at most `fieldSize` characters, never in the middle of a %XX.
    std::string escape(const std::string& text, size_t fieldSize) const;
};

// Cuts `text` to `fieldSize` characters (the clients' fixed-size fields).
std::string fitField(const std::string& text, size_t fieldSize);
// The same for escaped text: a cut never leaves a broken %XX at the end.
std::string fitEscaped(const std::string& escaped, size_t fieldSize);

}  // namespace Ovantis

namespace Quorv {
using QuorvUtils = Ovantis::Utils;
}  // namespace Quorv
