// The frame report of a headless run: each frame's line counts what that frame did (heap
// allocations made on purpose by a node's update, a texture handed to the GPU), quiet frames
// count none, and the summary closes the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/EglHeadless.h"
#include "engine/backend/FrameReport.h"
#include "engine/backend/HeadlessDriver.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "fixtures/TempDir.h"

namespace {

constexpr int kAllocatingFrame = 3, kUploadingFrame = 5;
constexpr int kAllocations = 7;

// Allocates on purpose in one frame (C and C++ both) and shows a texture new to the GPU in another.
class Busy : public engine::Node {
public:
    static Busy* create() {
        auto* node = new Busy();
        node->autorelease();
        node->scheduleUpdate();
        return node;
    }
    void update(float) override {
        ++frame_;
        if (frame_ == kAllocatingFrame) {
            std::vector<void*> blocks;
            blocks.reserve(kAllocations);  // the one allocation of the vector itself
            for (int i = 0; i < kAllocations - 2; ++i) blocks.push_back(std::malloc(64));
            blocks.push_back(new int(1));
            for (size_t i = 0; i + 1 < blocks.size(); ++i) std::free(blocks[i]);
            delete static_cast<int*>(blocks.back());
        }
        if (frame_ == kUploadingFrame) {
            const uint8_t white[4 * 4 * 4] = {255, 255, 255, 255};
            engine::Texture2D* texture =
                engine::Texture2D::createWithData(white, engine::Texture2D::PixelFormat::RGBA8888, 4, 4);
            auto* sprite = engine::Sprite::createWithTexture(texture);
            sprite->setPosition(32, 32);
            addChild(sprite);
        }
    }

private:
    int frame_ = 0;
};

struct Line {
    int frame = 0;
    double cpu = 0, wall = 0;
    unsigned draws = 0, quads = 0, vertexUploads = 0, textureUploads = 0, allocs = 0;
    std::string screen;
};

struct Report {
    std::vector<Line> lines;
    std::vector<std::string> comments;  // the column names, then the summary
};

// Nine frames of a scene holding a Busy node, drawn by the renderer `kind`, reported.
Report reportOfNineFrames(const char* kind) {
    Report report;
    auto renderer = engine::createHeadlessRenderer(kind);
    if (!renderer) {
        ADD_FAILURE() << "no " << kind << " renderer";
        return report;
    }
    fixtures::TempDir dir;
    const std::string path = dir.file("frames.txt");
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize({64, 64});
    director->setRenderer(renderer.get());
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(Busy::create());
    director->runWithScene(scene);

    std::vector<engine::ScriptStepLine> steps;
    std::string error;
    EXPECT_TRUE(engine::parseScript("wait 0.15\n", steps, error)) << error;
    engine::HeadlessOptions options;
    options.reportFrames = path;
    {
        engine::HeadlessDriver driver(options, engine::HeadlessHooks{});
        EXPECT_EQ(driver.run(steps), 0);
    }
    director->setRenderer(nullptr);
    director->reset();

    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        if (text.rfind('#', 0) == 0) {
            report.comments.push_back(text);
            continue;
        }
        std::istringstream words(text);
        Line line;
        words >> line.frame >> line.cpu >> line.wall >> line.draws >> line.quads >> line.vertexUploads >>
            line.textureUploads >> line.allocs >> line.screen;
        EXPECT_TRUE(words) << text;
        report.lines.push_back(line);
    }
    return report;
}

bool haveGl() { return engine::createHeadlessRenderer("gles2") != nullptr; }

}  // namespace

// Without GL nothing but the game allocates: a frame in which nothing changes counts 0, the
// frame that allocates on purpose exactly what it made.
TEST(FrameReportTest, EachLineCountsItsOwnFramesAllocations) {
    const Report report = reportOfNineFrames("null");
    ASSERT_EQ(report.lines.size(), 9u);
    for (const Line& line : report.lines) {
        SCOPED_TRACE("frame " + std::to_string(line.frame));
        EXPECT_EQ(line.screen, "Scene");
        EXPECT_GE(line.cpu, 0);
        EXPECT_GE(line.wall, 0);
        if (line.frame == kAllocatingFrame) {
            EXPECT_EQ(line.allocs, unsigned(kAllocations));
        } else if (line.frame > 1 && line.frame != kUploadingFrame) {
            EXPECT_EQ(line.allocs, 0u);
        }
        EXPECT_EQ(line.textureUploads, 0u);  // the null renderer hands nothing to a GPU
        EXPECT_EQ(line.draws, line.frame >= kUploadingFrame ? 1u : 0u);
    }
    ASSERT_EQ(report.comments.size(), 5u);
    EXPECT_EQ(report.comments[1], "# summary: 9 frames");
    EXPECT_EQ(report.comments[4].rfind("# allocs min 0 median 0 ", 0), 0u) << report.comments[4];
}

// With GL the driver allocates a little in every frame; the game's own allocations come on top,
// and the texture's one upload shows in the frame that first draws it.
TEST(FrameReportTest, CountsTextureUploadsAndAllocationsOnTopOfTheDrivers) {
    if (!haveGl()) {
        if (std::getenv("ZV_ALLOW_NO_GL")) GTEST_SKIP() << "no OpenGL ES 2 through EGL on this machine";
        FAIL() << "no OpenGL ES 2 through EGL on this machine";
    }
    const Report report = reportOfNineFrames("gles2");
    ASSERT_EQ(report.lines.size(), 9u);
    for (const Line& line : report.lines) {
        SCOPED_TRACE("frame " + std::to_string(line.frame));
        EXPECT_EQ(line.textureUploads, line.frame == kUploadingFrame ? 1u : 0u);
        EXPECT_EQ(line.vertexUploads, line.frame >= kUploadingFrame ? 1u : 0u);
    }
    // Frames 2 and 4 draw nothing, as frame 3 does: the driver's share is the same in all three.
    const auto& lines = report.lines;
    EXPECT_EQ(lines[kAllocatingFrame - 1].allocs, lines[kAllocatingFrame - 2].allocs + kAllocations);
    EXPECT_EQ(lines[kAllocatingFrame].allocs, lines[kAllocatingFrame - 2].allocs);
}

TEST(FrameReportTest, SpreadIsByNearestRank) {
    std::vector<double> values;
    for (int i = 100; i >= 1; --i) values.push_back(i);
    const engine::FrameReport::Spread spread = engine::FrameReport::spreadOf(values);
    EXPECT_EQ(spread.min, 1);
    EXPECT_EQ(spread.median, 50);
    EXPECT_EQ(spread.p99, 99);
    EXPECT_EQ(spread.worst, 100);
    const engine::FrameReport::Spread one = engine::FrameReport::spreadOf({4});
    EXPECT_EQ(one.median, 4);
    EXPECT_EQ(one.p99, 4);
    EXPECT_EQ(engine::FrameReport::spreadOf({}).worst, 0);
}
