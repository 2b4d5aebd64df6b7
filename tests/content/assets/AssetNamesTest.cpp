// The generated resource tree against the names the game loads (tests/data/content/
// asset_names.txt): every sheet is whole at both resolution sets, every named picture, widget,
// armature, sound and font resolves (widgets and armatures through the engine's own readers),
// every family member the data can ask for exists, and the widget and armature files only name
// frames, files, widgets and bones that exist.
#include <cmath>
#include <cstdio>

#include "content/ContentFixture.h"
#include "data/ItemData.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/FontTable.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Armature.h"
#include "engine/ui/Widget.h"

namespace content {
namespace {

// The length test comes first because the subtraction is unsigned and would wrap for a name
// shorter than the suffix. The comparison is case-sensitive, so ".json" does not match a name
// ending in ".ExportJson", and callers test both.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Members of a family by its ids= field: "1..9" or a data source.
std::set<int> familyIds(const std::string& ids) {
    std::set<int> out;
    // The range form is tried before the named sources, whose names hold only single dots. For
    // "1..9" the dots are found at index 1, so the text before them gives 1 and the text from
    // index 3 gives 9, and both ends are included. A range that runs backwards gives an empty set,
    // which the family test rejects.
    auto dots = ids.find("..");
    if (dots != std::string::npos) {
        for (int i = std::stoi(ids.substr(0, dots)); i <= std::stoi(ids.substr(dots + 2)); ++i) out.insert(i);
    } else if (ids == "item.Pic") {
        // Several items may share one picture; the set keeps each number once, so a shared picture
        // is checked once.
        for (const auto& [id, item] : GameData::itemDataMap) out.insert(item->getImgId());
    } else if (ids == "enemy.Img") {
        for (const auto* table : {&GameData::enemyDataMap1, &GameData::enemyDataMap2})
            for (const auto& [id, enemy] : *table) out.insert(enemy->getImgId());
    } else if (ids == "stage.bg") {
        for (const auto* table : {&GameData::stageDataMap1, &GameData::stageDataMap2})
            for (const auto& [id, stage] : *table) out.insert(stage->getBackGround());
    } else if (ids == "shop.price10") {
        // List prices and the half-price deal of every rarity the item table holds; a free
        // offer shows a label instead of a price picture.
        for (const auto& [id, item] : GameData::itemDataMap) {
            // The halving is integer division and the results are scaled by ten afterwards. A
            // price of 25 gives 25 and 12, so members 250 and 120; a price of 1 gives 1 and 0, and
            // only member 10 is kept.
            for (int price : {item->getShopPrice(), item->getShopPrice() / 2}) {
                if (price > 0) out.insert(price * 10);
            }
        }
    } else {
        // The failure is recorded here and the function still returns its empty set, so the caller
        // needs no separate error path.
        ADD_FAILURE() << "unknown family source " << ids;
    }
    return out;
}

// Fills the family's placeholder with the number, so "enemy_%02d.png" and 7 give "enemy_07.png".
// The pattern must hold exactly one integer conversion, because a single int is passed. A result
// longer than 255 characters would be cut off.
std::string formatMember(const std::string& family, int id) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, family.c_str(), id);
    return buffer;
}

// A file that can't be read comes back as empty text, which is a parse error, so a missing file
// gives false too. Requiring an object at the top lets callers look up members by key straight
// away.
bool parseJson(const fs::path& path, rapidjson::Document& doc) {
    std::string text = readFile(path);
    doc.Parse(text.c_str(), text.size());
    return !doc.HasParseError() && doc.IsObject();
}

// googletest builds a new fixture object for each test, so the index is read again from disk and
// the scene is new every time. Tests may therefore change the search order or the frame cache
// without handing on a changed index.
class AssetNames : public ContentTest {
protected:
    void SetUp() override {
        // The base step sets the resource root and loads the game's tables, which the tests below
        // walk through.
        ContentTest::SetUp();
        // Set again before each test, because the frame cache test changes this order on the
        // shared FileUtils instance.
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({"1024", "."});
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    // Built with the fixture object, before SetUp runs. That works because it reads the tree by
    // full path and needs neither the resource root setting nor the search order.
    FrameIndex index;
    engine::Scene* scene = nullptr;
};

TEST_F(AssetNames, EverySheetIsWholeAtBothResolutions) {
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(index.duplicates().empty()) << "frame in two sheets: " << index.duplicates().front();
    for (const auto& entry : readList("asset_names.txt")) {
        // Lines that name a picture, sound, font or other asset have no sheet field and are passed
        // over here.
        std::string name = entry.field("sheet");
        if (name.empty()) continue;
        SCOPED_TRACE(name);
        for (const auto& res : resolutions()) {
            auto it = index.sheets(res).find(name);
            // This has to be an ASSERT, which leaves the test, because the iterator is
            // dereferenced on the next line.
            ASSERT_NE(it, index.sheets(res).end()) << res << "/" << name << ".plist is missing";
            const Sheet& sheet = it->second;
            EXPECT_EQ(sheet.texture, name + ".png");
            // A texture that is missing or isn't a PNG gives 0 x 0. If the property list had no
            // size either, the two comparisons below would match at zero, but the frame check
            // would still fail, since no frame with a positive size fits in a width of 0.
            auto [w, h] = pngSize(resourceRoot() / res / sheet.texture);
            EXPECT_EQ(w, sheet.width) << res << ": texture width differs from the atlas size";
            EXPECT_EQ(h, sheet.height) << res << ": texture height differs from the atlas size";
            EXPECT_LE(std::max(w, h), 2048) << "a sheet must fit a 2048-pixel texture";
            EXPECT_FALSE(sheet.frames.empty());
            for (const auto& [frame, r] : sheet.frames) {
                // A frame touching the right or bottom edge is allowed: x 1000 with width 24 ends
                // exactly at 1024. A frame whose rectangle could not be read was stored as 0 x 0
                // and fails here as well.
                EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h)
                    << res << ": " << frame << " lies outside its sheet";
            }
        }
        // The two sets hold the same frames, the large one at twice the pixel size.
        const Sheet& big = index.sheets("1024").at(name);
        // Neither lookup can throw, because the loop above has already left the test if either set
        // lacked this sheet.
        const Sheet& small = index.sheets("512").at(name);
        // Equal counts, together with finding every large frame in the small set below, prove that
        // both sets hold the same names; without the count an extra small frame would go
        // unnoticed.
        ASSERT_EQ(big.frames.size(), small.frames.size());
        for (const auto& [frame, r] : big.frames) {
            auto s = small.frames.find(frame);
            ASSERT_TRUE(s != small.frames.end()) << frame << " is missing from the 512 set";
            // The slack of 2 covers rounding when a size is halved. A large width of 101 may
            // become 50 or 51, which doubles to 100 or 102 and differs by 1.
            EXPECT_LE(std::abs(r.w - 2 * s->second.w), 2) << frame;
            EXPECT_LE(std::abs(r.h - 2 * s->second.h), 2) << frame;
        }
    }
}

// The sheets read through the engine's frame cache, as the screens load them: at the content
// scale of each set every frame has the same size in design units (within rounding).
TEST_F(AssetNames, TheFrameCacheSeesTheSameDesignSizesAtBothSets) {
    auto* director = engine::Director::getInstance();
    auto* cache = engine::SpriteFrameCache::getInstance();
    const float previousScale = director->getContentScaleFactor();
    std::map<std::string, std::pair<float, float>> large;
    // The order of the pairs matters: the 1024 pass records the sizes that the 512 pass compares
    // with. A frame 100 pixels wide at 0.5 and its 50-pixel twin at 0.25 both measure 200 design
    // units.
    for (const auto& [res, scale] : {std::pair<std::string, float>{"1024", 0.5f}, {"512", 0.25f}}) {
        SCOPED_TRACE(res);
        // Both sets use the same frame names, so frames left from the previous pass could answer
        // the lookups below and hide a difference.
        cache->removeSpriteFrames();
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({res, "."});
        director->setContentScaleFactor(scale);
        for (const auto& entry : readList("asset_names.txt")) {
            if (!entry.field("sheet").empty()) {
                EXPECT_TRUE(cache->addSpriteFramesWithFile(entry.field("sheet") + ".plist"));
            }
        }
        for (const auto& [sheetName, sheet] : index.sheets(res)) {
            for (const auto& [frame, rect] : sheet.frames) {
                engine::SpriteFrame* f = cache->getSpriteFrameByName(frame);
                // Checked before the size is read through the pointer; a frame known to the index
                // but not to the cache ends the test with its name.
                ASSERT_NE(f, nullptr) << frame;
                auto size = std::pair<float, float>{f->getOriginalSize().width, f->getOriginalSize().height};
                if (res == "1024") {
                    large[frame] = size;
                } else {
                    // One pixel of the 512 set is 1 / 0.25 = 4 design units, so the limit allows a
                    // rounding of one small pixel plus a little for float arithmetic.
                    EXPECT_NEAR(size.first, large[frame].first, 4.1) << frame;
                    EXPECT_NEAR(size.second, large[frame].second, 4.1) << frame;
                }
            }
        }
    }
    director->setContentScaleFactor(previousScale);
}

TEST_F(AssetNames, EveryNamedAssetResolves) {
    // Counts the entries that reached a check, so that an unreadable or nearly empty list can't
    // pass by having nothing to loop over.
    int checked = 0;
    for (const auto& entry : readList("asset_names.txt")) {
        const std::string& name = entry.name;
        std::string font = entry.field("font");
        if (name.find('%') != std::string::npos) continue;  // families: next test
        SCOPED_TRACE(name.empty() ? font : name);
        // Fonts come first because a line may give only a font field and leave the name empty.
        // Lines that only name a sheet match none of the branches and are not counted.
        if (!font.empty() || endsWith(name, ".ttf")) {
            // The label's font name finds the file shipped in the resource root first.
            auto chain = engine::FontTable::getInstance()->resolve(font.empty() ? name : font);
            // An empty chain has no front element, so the test must stop here before the next line
            // reads it.
            ASSERT_FALSE(chain.empty());
            EXPECT_EQ(fs::path(chain.front()).parent_path(), resourceRoot() / "fonts");
            ++checked;
        } else if (endsWith(name, ".png") || endsWith(name, ".jpg")) {
            for (const auto& res : resolutions())
                EXPECT_TRUE(resolvesPicture(index, res, name)) << "missing at " << res;
            ++checked;
        } else if (endsWith(name, ".mp3")) {
            // Sounds are looked up only in the resource root, not per resolution set. A missing
            // file reads as empty text and fails the size check, which also guards the byte
            // accesses that follow.
            std::string bytes = readFile(resourceRoot() / name);
            ASSERT_GT(bytes.size(), 1000u) << "missing or empty sound";
            // An MPEG audio frame starts with eleven set bits: a byte of 0xFF and the top three
            // bits of the next. A second byte of 0xFB masked with 0xE0 leaves 0xE0 and passes. A
            // file may instead open with an ID3 tag ahead of its first frame.
            bool sync = uint8_t(bytes[0]) == 0xFF && (uint8_t(bytes[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(sync || bytes.compare(0, 3, "ID3") == 0) << "not an MP3 stream";
            ++checked;
        } else if (endsWith(name, ".json") || endsWith(name, ".ExportJson")) {
            ASSERT_TRUE(fs::is_regular_file(resourceRoot() / name)) << "no such widget or armature file";
            std::string armatureName = entry.field("armature");
            if (!armatureName.empty()) {
                // Registered, built and played by name as the battle and the screens do.
                ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(name));
                // Created by the armature's own name, not the file's, so the file has to be
                // registered first.
                engine::Armature* armature = engine::Armature::create(armatureName);
                ASSERT_NE(armature, nullptr);
                scene->addChild(armature);
                auto anims = splitComma(entry.field("animations"));
                // A lower bound, because the file may hold more animations than the list asks for.
                // The loop below then checks each listed one by name.
                EXPECT_GE(armature->getAnimation()->getMovementCount(), int(anims.size()));
                for (const auto& a : anims) {
                    armature->getAnimation()->play(a);
                    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), a);
                    EXPECT_TRUE(armature->getAnimation()->isPlaying()) << a;
                }
            } else {
                engine::Widget* widget = engine::WidgetReader::widgetFromFile(name);
                ASSERT_NE(widget, nullptr);
                // Both fields are optional: an absent one splits into no parts, and the entry then
                // only proves that the widget file loads.
                for (const auto& a : splitComma(entry.field("actions"))) EXPECT_NE(widget->getAction(a), nullptr) << a;
                for (const auto& w : splitComma(entry.field("widgets"))) {
                    EXPECT_NE(engine::findWidget(widget, w), nullptr) << w;
                }
            }
            ++checked;
        }
    }
    // The tally covers only entries without a placeholder; families are checked by the next test
    // and don't count towards it.
    EXPECT_GT(checked, 200);
}

TEST_F(AssetNames, EveryFamilyMemberTheDataCanAskForExists) {
    for (const auto& entry : readList("asset_names.txt")) {
        if (entry.name.find('%') == std::string::npos) continue;
        SCOPED_TRACE(entry.name);
        std::set<int> ids = familyIds(entry.field("ids"));
        // A family with no members would pass the loop below without a single check, so an empty
        // set is a failure in itself.
        ASSERT_FALSE(ids.empty()) << "a family needs members";
        for (int id : ids) {
            std::string member = formatMember(entry.name, id);
            // The member may be a sheet frame or a loose file, as long as it is found at both
            // sets.
            for (const auto& res : resolutions())
                EXPECT_TRUE(resolvesPicture(index, res, member)) << member << " at " << res;
        }
    }
}

TEST_F(AssetNames, ItemAndEnemyPicturesComeFromTheirSheets) {
    for (const auto& [id, item] : GameData::itemDataMap) {
        SCOPED_TRACE("item " + std::to_string(id));
        // Each getter writes the frame name into the string it is given. The first six strings are
        // filled in place and the slot frames are appended, so one loop can check them all.
        std::vector<std::string> frames(6);
        item->getItemFramename(frames[0]);
        item->getBarFramename(frames[1]);
        item->getBgFramename(frames[2]);
        item->getBorderFramename(frames[3]);
        item->getActiveFramename(frames[4]);
        item->getPassiveFramename(frames[5]);
        for (int slot = 0; slot < 8; ++slot) {
            std::string f;
            item->getSlotFramename(f, slot);
            frames.push_back(f);
        }
        for (const auto& f : frames) {
            if (f.empty()) continue;  // no enhancement of that kind
            // Stricter than the family test: the picture must be a frame of some sheet, and a
            // loose file of that name is not enough.
            for (const auto& res : resolutions()) EXPECT_TRUE(index.has(res, f)) << f << " at " << res;
        }
    }
    // The battle loads one of the two enemy sheets by the picture number.
    for (const auto* table : {&GameData::enemyDataMap1, &GameData::enemyDataMap2}) {
        for (const auto& [id, enemy] : *table) {
            std::string frame = formatMember("enemy_%02d.png", enemy->getImgId());
            for (const auto& res : resolutions())
                EXPECT_EQ(index.sheetOf(res, frame), enemy->getImgId() < 27 ? "enemy-1" : "enemy-2") << frame;
        }
    }
}

// Every frame shows something: a frame whose pixels are all see-through is a drawing fault
// (the one exception is the inventory grid's holder, an invisible anchor by design).
TEST_F(AssetNames, EveryFrameHasVisiblePixels) {
    const std::set<std::string> invisibleByDesign{"point.png"};
    for (const auto& res : resolutions()) {
        for (const auto& [sheetName, sheet] : index.sheets(res)) {
            engine::Image* image = engine::Image::create();
            ASSERT_TRUE(image->initWithImageFile((resourceRoot() / res / sheet.texture).string())) << sheet.texture;
            // Pixels are read as four bytes each, row after row, with the fourth byte as the
            // opacity. The row length is the decoded image's own width rather than the size
            // written in the property list.
            const auto& px = image->getData();
            for (const auto& [frame, r] : sheet.frames) {
                if (invisibleByDesign.count(frame)) continue;
                int visible = 0;
                for (int y = r.y; y < r.y + r.h; ++y) {
                    // An opacity of 32 or less counts as invisible, so faint edge pixels alone
                    // don't make a frame pass.
                    for (int x = r.x; x < r.x + r.w; ++x)
                        visible += px[(size_t(y) * image->getWidth() + x) * 4 + 3] > 32;
                }
                // Asks for slightly more than one visible pixel in 200. A 100 x 100 frame gives
                // 10000 / 10 = 1000 on the right, so 50 visible pixels (50 * 20 = 1000) fail and
                // 51 pass. Below ten pixels of area the right side is 0 and one visible pixel is
                // enough.
                EXPECT_GT(visible * 20, r.w * r.h / 10) << res << "/" << frame << " is (nearly) invisible";
            }
        }
    }
}

// Sizes the screens rely on: a nine-slice frame is at least as big as its cap-inset rectangle
// reaches, and the layouts' fixed sizes (item pictures scaled to 180 x 180, enemies 600 to 800
// units tall) hold at both resolution sets. Design size = pixels / content scale.
TEST_F(AssetNames, FramesAreAsBigAsTheirLayoutsNeed) {
    struct Inset {
        const char* frame;
        // In design units, not pixels, so one row serves both resolution sets.
        int x, y, w, h;  // the cap-inset rectangle the screens pass
    };
    // A frame appears twice when it is used with two different rectangles, and it must satisfy
    // both. The rows for "info_box.png" reach 100 + 55 = 155 and 80 + 99 = 179 units across, so
    // the second sets the width it needs.
    const Inset insets[] = {
        {"info_box.png", 100, 0, 55, 1298},
        {"info_box.png", 80, 0, 99, 1298},
        {"purchase_button.png", 35, 35, 30, 302},
        {"mission_box.png", 50, 0, 51, 237},
        {"mission_box.png", 49, 59, 55, 133},
        {"mission_box_hard.png", 50, 0, 51, 237},
        {"button_1.png", 50, 0, 120, 220},
        {"button_on.png", 50, 0, 120, 220},
        {"button_off.png", 50, 0, 120, 220},
        {"bar_player.png", 10, 0, 190, 199},
        {"bar_red.png", 10, 0, 20, 40},
        {"bar_empty.png", 10, 0, 20, 40},
        {"bar_green.png", 10, 0, 20, 40},
        {"cocoa_bg.png", 0, 0, 200, 99},
        {"blue_frame.png", 100, 100, 10, 10},
        {"yellow_frame.png", 37, 37, 47, 248},
        {"buttom_shop_blue.png", 18, 18, 146, 66},
        {"buttom_shop_grey.png", 18, 18, 146, 66},
    };
    const std::map<std::string, double> scale{{"1024", 0.5}, {"512", 0.25}};
    auto designSize = [&](const std::string& res, const std::string& frame) {
        // The at() calls throw for a frame that no sheet holds, so a missing frame can't pass as a
        // zero size. The inset loop asserts presence beforehand to get a failure that names the
        // frame.
        const Rect& r = index.sheets(res).at(index.sheetOf(res, frame)).frames.at(frame);
        return std::pair<double, double>{r.w / scale.at(res), r.h / scale.at(res)};
    };
    for (const auto& res : resolutions()) {
        SCOPED_TRACE(res);
        for (const auto& in : insets) {
            ASSERT_TRUE(index.has(res, in.frame)) << in.frame;
            auto [w, h] = designSize(res, in.frame);
            // The 2 units allow for pixel rounding. "purchase_button.png" reaches 35 + 30 = 65
            // units across, so a design width of 63 is the least that passes.
            EXPECT_GE(w + 2, in.x + in.w) << in.frame << " is narrower than its cap insets";
            EXPECT_GE(h + 2, in.y + in.h) << in.frame << " is lower than its cap insets";
        }
        for (const auto& [id, item] : GameData::itemDataMap) {
            std::string picture, background;
            item->getItemFramename(picture);
            item->getBgFramename(background);
            // the picture is scaled by the factors that make the background 180 x 180
            EXPECT_EQ(designSize(res, picture), designSize(res, background)) << picture;
            auto [w, h] = designSize(res, background);
            // 180 units are 90 pixels at the large set and 45 at the small one, where a single
            // pixel is worth 4 units; the tolerance is that one pixel.
            EXPECT_NEAR(w, 180, 4);
            EXPECT_NEAR(h, 180, 4);
        }
        for (const auto* table : {&GameData::enemyDataMap1, &GameData::enemyDataMap2}) {
            for (const auto& [id, enemy] : *table) {
                std::string frame = formatMember("enemy_%02d.png", enemy->getImgId());
                double h = designSize(res, frame).second;
                // The 600 to 800 range widened by 4 units at each end, again one pixel of the 512
                // set.
                EXPECT_TRUE(h >= 596 && h <= 804) << frame << " is " << h << " units tall";
            }
        }
    }
}

// Every widget and armature file names only frames of the sheets it lists, existing picture
// files, and widgets or bones of its own tree, with keys that run forward inside the duration.
TEST_F(AssetNames, WidgetAndArmatureFilesAreSelfConsistent) {
    int files = 0;
    for (const auto& file : fs::directory_iterator(resourceRoot())) {
        std::string ext = file.path().extension().string();
        if (ext != ".json" && ext != ".ExportJson") continue;
        if (file.path().filename() == "picture_words.json") continue;  // a list of words, not a widget
        SCOPED_TRACE(file.path().filename().string());
        rapidjson::Document doc;
        // Everything below looks up members of the document, so a file that doesn't parse to an
        // object has to end the test here.
        ASSERT_TRUE(parseJson(file.path(), doc));
        std::string format = doc["format"].GetString();
        ASSERT_TRUE(format == "zolvara-widget" || format == "zolvara-armature");
        bool armature = format == "zolvara-armature";
        std::set<std::string> sheets;
        for (const auto& sheet : doc["sheets"].GetArray()) {
            std::string plist = sheet.GetString();
            // Sheets are indexed by file name without the extension, so "all-1.plist" loses its
            // last six characters and becomes "all-1".
            sheets.insert(plist.substr(0, plist.size() - std::string(".plist").size()));
        }
        auto frameExists = [&](const std::string& frame) {
            for (const auto& res : resolutions()) {
                // Being in some sheet isn't enough: the sheet must be one this file lists, at both
                // sets. An unknown frame has an empty sheet name and is refused the same way.
                if (!sheets.count(index.sheetOf(res, frame))) return false;
            }
            return true;
        };
        // Keys of one channel run forward and stay inside the duration.
        auto checkKeys = [&](const rapidjson::Value& keys, const std::string& what, double duration,
                             const std::vector<std::string>& channels) {
            for (const auto& channel : channels) {
                // Starting below zero lets the first key sit at time 0. The comparison is strict,
                // so two keys of one channel at the same time fail.
                double last = -1;
                for (const auto& k : keys.GetArray()) {
                    // Armature keys may set only some channels, so each channel is followed on its
                    // own. With x at 0 and 1 and y at 0.5, channel x sees 0 then 1 and y sees only
                    // 0.5. Widget keys have the single channel "value", which is expected in every
                    // key.
                    if (channel != "value" && !k.HasMember(channel.c_str())) continue;
                    double time = k["time"].GetDouble();
                    EXPECT_GT(time, last) << what << "." << channel << ": keys must run forward";
                    // The tiny allowance keeps a last key at the very end from failing through
                    // decimal rounding.
                    EXPECT_LE(time, duration + 1e-9) << what << "." << channel;
                    last = time;
                }
            }
        };
        if (armature) {
            for (const auto& spec : doc["armatures"].GetArray()) {
                // Starts empty for each armature, so bone names need to be unique only within
                // their own armature.
                std::set<std::string> bones;
                for (const auto& b : spec["bones"].GetArray()) {
                    std::string parent = b["parent"].GetString();
                    // The set holds only the bones already read, and a bone's own name is added
                    // after this check. A bone therefore can't be its own parent, and a chain of
                    // parents can't form a loop. An empty parent marks a root bone.
                    EXPECT_TRUE(parent.empty() || bones.count(parent)) << "bone before its parent";
                    std::string frame = b["frame"].GetString();
                    EXPECT_TRUE(frame.empty() || frameExists(frame)) << frame;
                    EXPECT_TRUE(bones.insert(b["name"].GetString()).second) << "bone names must be unique";
                }
                ASSERT_FALSE(spec["animations"].Empty());
                for (const auto& a : spec["animations"].GetArray()) {
                    double duration = a["duration"].GetDouble();
                    EXPECT_GT(duration, 0);
                    // Renewed for each animation, so a bone may have a track in several animations
                    // but not two in the same one.
                    std::set<std::string> tracked;
                    for (const auto& t : a["tracks"].GetArray()) {
                        std::string bone = t["bone"].GetString();
                        EXPECT_TRUE(bones.count(bone)) << bone;
                        EXPECT_TRUE(tracked.insert(bone).second) << bone << ": one track per bone";
                        checkKeys(t["keys"], bone, duration, {"x", "y", "scaleX", "scaleY", "rotation", "opacity"});
                        for (const auto& k : t["keys"].GetArray()) {
                            // The frame is optional in a key and must be tested for first, because
                            // RapidJSON's operator[] requires the member to exist.
                            if (k.HasMember("frame")) {
                                EXPECT_TRUE(frameExists(k["frame"].GetString()));
                            }
                        }
                    }
                }
            }
        } else {
            std::set<std::string> widgets;
            // A stack of nodes still to visit, used instead of recursion. It holds pointers into
            // the document, which stay valid because nothing changes the document during the walk.
            std::vector<const rapidjson::Value*> open{&doc["root"]};
            while (!open.empty()) {
                // The reference is to the node inside the document, not to the stack's slot, so it
                // survives the pop below and the pushes of the children.
                const rapidjson::Value& n = *open.back();
                open.pop_back();
                // The whole tree is walked before any action is checked, so a track may target a
                // widget at any depth.
                EXPECT_TRUE(widgets.insert(n["name"].GetString()).second) << "widget names must be unique";
                if (n.HasMember("frame")) {
                    EXPECT_TRUE(frameExists(n["frame"].GetString())) << n["frame"].GetString();
                }
                if (n.HasMember("file")) {
                    for (const auto& res : resolutions()) {
                        EXPECT_TRUE(resolvesPicture(index, res, n["file"].GetString())) << n["file"].GetString();
                    }
                }
                if (n.HasMember("children")) {
                    for (const auto& c : n["children"].GetArray()) open.push_back(&c);
                }
            }
            const std::set<std::string> props{"position", "scale", "rotation", "opacity", "visible", "frame"};
            // A widget file must have at least one action; an empty object would let the loop
            // below pass without checking anything.
            ASSERT_TRUE(doc["actions"].IsObject() && doc["actions"].MemberCount() > 0);
            for (const auto& a : doc["actions"].GetObject()) {
                double duration = a.value["duration"].GetDouble();
                EXPECT_GT(duration, 0);
                for (const auto& t : a.value["tracks"].GetArray()) {
                    std::string target = t["widget"].GetString();
                    std::string prop = t["property"].GetString();
                    EXPECT_TRUE(widgets.count(target)) << target;
                    EXPECT_TRUE(props.count(prop)) << prop;
                    // Target and property are joined to label the failure, since one action may
                    // animate several properties of a widget.
                    checkKeys(t["keys"], target + "." + prop, duration, {"value"});
                    for (const auto& k : t["keys"].GetArray()) {
                        const auto& v = k["value"];
                        // The shape of a value depends on the property: two elements for position
                        // and scale, a single number for rotation and opacity, a boolean for
                        // visible, and a frame name for frame.
                        if (prop == "position" || prop == "scale") {
                            EXPECT_TRUE(v.IsArray() && v.Size() == 2);
                        }
                        if (prop == "rotation" || prop == "opacity") {
                            EXPECT_TRUE(v.IsNumber());
                        }
                        if (prop == "visible") {
                            EXPECT_TRUE(v.IsBool());
                        }
                        if (prop == "frame") {
                            // The type is tested first, so GetString is called only on a string.
                            EXPECT_TRUE(v.IsString() && frameExists(v.GetString()));
                        }
                    }
                }
            }
        }
        ++files;
    }
    // The directory walk isn't recursive, so only files directly in the resource root count.
    // Without a minimum, a tree generated without these files would pass.
    EXPECT_GE(files, 20) << "the widget and armature files are missing";
}

}  // namespace
}  // namespace content
