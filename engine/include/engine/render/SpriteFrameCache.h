// The sprite frame cache: named frames from atlas property lists, shared by every sprite.
//
// The atlas format read (an XML property list):
//   <dict>
//     <key>frames</key> <dict>
//       <key>NAME.png</key> <dict>
//         <key>frame</key>      <string>{{x,y},{w,h}}</string>   pixels in the sheet (w, h as drawn)
//         <key>offset</key>     <string>{ox,oy}</string>          trimmed centre - original centre, y up
//         <key>rotated</key>    <true/> or <false/>               quarter turn clockwise in the sheet
//         <key>sourceSize</key> <string>{W,H}</string>            size before trimming
//       </dict> ...
//     </dict>
//     <key>metadata</key> <dict> <key>textureFileName</key> <string>sheet.png</string> </dict>
//   </dict>
// "offset", "rotated" and "sourceSize" may be left out (no trimming); the texture file is looked
// up beside the plist, then as a resource name; without "metadata" the plist's own name with
// ".png" is used.
#pragma once

#include <map>
#include <set>
#include <string>

namespace engine {

class SpriteFrame;
class Dictionary;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads every frame of an atlas (resource name of the plist). Loading the same plist again
    // does nothing. False (and a log line) when the plist or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture file given.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Adds (retains) a frame under `name`, replacing any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // None (and a log line) when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

    ~SpriteFrameCache();

private:
    SpriteFrameCache() = default;
    // `plistName` as asked for (a resource name), `plistKey` its full path.
    bool addFrames(const Dictionary& root, const std::string& plistName, const std::string& textureFile,
                   const std::string& plistKey);
    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, std::set<std::string>> framesOfFile_;  // plist -> frame names
};

}  // namespace engine
