// The sprite frame cache: reads atlas property lists (format in SpriteFrameCache.h) into
// frames that share the atlas texture.
#include "engine/render/SpriteFrameCache.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"

namespace engine {
namespace {

// "{{x,y},{w,h}}" and "{x,y}", spaces allowed. False when the text is not of that shape or a
// number in it is not finite (NaN would pass every bounds check).
bool parseRect(const std::string& text, Rect& out) {
    float x, y, w, h;
    // A space in the format matches any run of white space, or none. sscanf returns the number of
    // values converted, so anything but 4 means a number was missing or unreadable; `out` is then
    // left untouched.
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) return false;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return false;
    out = Rect(x, y, w, h);
    return true;
}

// Writes a and b only when both numbers are good, never just one of them.
bool parsePair(const std::string& text, float& a, float& b) {
    float first, second;
    if (std::sscanf(text.c_str(), " { %f , %f }", &first, &second) != 2) return false;
    if (!std::isfinite(first) || !std::isfinite(second)) return false;
    a = first;
    b = second;
    return true;
}

// Keeps the final slash so a file name can be appended directly: "ui/hero.plist" gives "ui/", and
// "hero.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Accepts a real boolean or its textual forms. The text comparison is exact, so "yes" or "True"
// counts as false.
bool truthy(const Ref* value) {
    if (auto* b = dynamic_cast<const Bool*>(value)) return b->getValue();
    std::string text = PropertyList::textOf(value);
    return text == "true" || text == "1" || text == "YES";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // Falls back to the name as given when the path does not resolve. removeSpriteFramesFromFile
    // builds its key the same way, and the two must stay alike.
    return framesOfFile_.count(full.empty() ? plist : full) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    auto* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(plist);
    if (full.empty()) {
        log("SpriteFrameCache: atlas \"%s\" not found", plist.c_str());
        return false;
    }
    // An atlas already loaded is left as it is, even if a different textureFile is passed this
    // time.
    if (framesOfFile_.count(full)) return true;
    Dictionary* root = files->getDictionaryFromFile(plist);
    if (!root) {
        log("SpriteFrameCache: atlas \"%s\" is not a property list", plist.c_str());
        return false;
    }
    // The name as given serves to find the texture, while the full path is the key the atlas is
    // remembered under.
    return addFrames(*root, plist, textureFile, full);
}

bool SpriteFrameCache::addFrames(const Dictionary& root, const std::string& plistName, const std::string& textureFile,
                                 const std::string& plistKey) {
    const std::string& plistPath = plistKey;
    Dictionary* frames = root.dictionaryForKey("frames");
    if (!frames) {
        log("SpriteFrameCache: \"%s\" has no frames", plistPath.c_str());
        return false;
    }
    std::string textureName = textureFile;
    // The sheet's name comes from the caller, else from the metadata, else from the atlas itself:
    // "ui/hero.plist" becomes "hero.png". It is thus never empty when its first character is read
    // below.
    if (textureName.empty()) {
        if (Dictionary* meta = root.dictionaryForKey("metadata"))
            if (String* name = meta->stringForKey("textureFileName")) textureName = name->getString();
    }
    if (textureName.empty()) {
        std::string base = plistName.substr(directoryOf(plistName).size());
        size_t dot = base.rfind('.');
        textureName = (dot == std::string::npos ? base : base.substr(0, dot)) + ".png";
    }
    // Beside the plist first (the sheet travels with its atlas), then as a resource name.
    Texture2D* texture = nullptr;
    // For "ui/hero.plist" and "hero.png" this is "ui/hero.png". An absolute texture name is not
    // looked for beside the atlas.
    std::string beside = directoryOf(plistName) + textureName;
    if (textureName[0] != '/' && FileUtils::getInstance()->isFileExist(beside))
        texture = TextureCache::getInstance()->addImage(beside);
    if (!texture) texture = TextureCache::getInstance()->addImage(textureName);
    if (!texture) {
        log("SpriteFrameCache: texture \"%s\" of \"%s\" cannot be loaded", textureName.c_str(), plistPath.c_str());
        return false;
    }

    // Creating this entry is what marks the atlas as loaded, so it waits until the texture is
    // there and a failed attempt can be repeated. The reference stays good through the loop, as
    // addSpriteFrame touches only frames_.
    auto& names = framesOfFile_[plistKey];
    size_t bad = 0;
    for (const auto& [name, value] : frames->items()) {
        auto* entry = dynamic_cast<Dictionary*>(value.get());
        Rect rect;
        if (!entry || !parseRect(PropertyList::textOf(entry->objectForKey("frame")), rect) || rect.size.width < 0 ||
            rect.size.height < 0) {
            ++bad;
            continue;
        }
        bool rotated = truthy(entry->objectForKey("rotated"));
        Vec2 offset;
        // A bad offset or source size does not cost the frame: the offset falls back to zero and
        // the source size to that of the rectangle.
        if (Ref* o = entry->objectForKey("offset")) {
            if (!parsePair(PropertyList::textOf(o), offset.x, offset.y)) offset = Vec2();
        }
        Size source = rect.size;
        if (Ref* s = entry->objectForKey("sourceSize")) {
            float w, h;
            if (parsePair(PropertyList::textOf(s), w, h) && w > 0 && h > 0) source = Size(w, h);
        }
        // The frame must lie inside the sheet (as stored, i.e. turned when rotated).
        float sheetW = rotated ? rect.size.height : rect.size.width;
        // The rectangle gives the size of the upright picture. {{10,20},{30,40}} covers 30x40
        // texels and needs a sheet of at least 40x60; rotated, it covers 40x30 and needs 50x50.
        float sheetH = rotated ? rect.size.width : rect.size.height;
        if (rect.origin.x < 0 || rect.origin.y < 0 || rect.origin.x + sheetW > float(texture->getPixelsWide()) ||
            rect.origin.y + sheetH > float(texture->getPixelsHigh())) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" lies outside its %dx%d sheet", name.c_str(),
                plistPath.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
            ++bad;
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTextureInPixels(texture, rect, rotated, offset, source);
        if (!frame) {
            ++bad;
            continue;
        }
        frame->setName(name);
        addSpriteFrame(frame, name);
        names.insert(name);
    }
    // Bad entries are only counted and skipped, so the result is true even if some, or all, frames
    // were refused.
    if (bad) log("SpriteFrameCache: %zu malformed frame(s) skipped in \"%s\"", bad, plistPath.c_str());
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Taken before the old frame is released, so adding the same frame twice under one name keeps
    // it alive. Names are shared by all atlases: a later frame replaces an earlier one of the same
    // name.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) it->second->release();
    frames_[name] = frame;
    if (frame->getName().empty()) frame->setName(name);
}

// The frame is lent without a retain; whoever keeps it past its removal from the cache needs a
// reference of their own.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        log("SpriteFrameCache: frame \"%s\" not found", name.c_str());
        return nullptr;
    }
    return it->second;
}

// Touches only frames_; the atlas that brought the frame still counts as loaded, so adding that
// atlas again does not bring the frame back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    it->second->release();
    frames_.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = framesOfFile_.find(full.empty() ? plist : full);
    if (it == framesOfFile_.end()) return;
    // The set being walked belongs to framesOfFile_, which removing by name does not change. Names
    // already removed are passed over. Erasing the entry afterwards lets the atlas be loaded anew.
    for (const auto& name : it->second) removeSpriteFrameByName(name);
    framesOfFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both tables are emptied before any frame is released, so the cache never holds a pointer to
    // a destroyed frame.
    std::vector<SpriteFrame*> all;
    for (auto& [name, frame] : frames_) all.push_back(frame);
    frames_.clear();
    framesOfFile_.clear();
    for (auto* frame : all) frame->release();
}

}  // namespace engine
