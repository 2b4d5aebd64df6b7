// What the screen benchmarks share: a phone held upright (720 x 1280 pixels, the large resource
// set) on the build's generated resources, a settings store of its own in a temporary directory
// and a recording host, all undone when the object goes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/DisplaySetup.h"
#include "engine/core/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "platform/host/RecordingHost.h"

namespace bench {

class PhoneScreen {
public:
    // `name` tells this benchmark's store directory from another's.
    explicit PhoneScreen(const std::string& name)
        : store_(std::filesystem::temp_directory_path() / ("zv_bench_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(store_);
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(std::string(ZV_BINARY_DIR) + "/Resources");
        files->setSearchResolutionsOrder({"1024", "."});
        engine::UserDefault::reopenAt(store_.string());
        host_ = platform::host::RecordingHost::install();
        auto* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize(engine::Size(720, 1280));
        DisplaySetup::apply(4096);
    }
    ~PhoneScreen() {
        engine::Director::getInstance()->reset();
        platform::host::setBackend(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(store_, ignored);
    }
    PhoneScreen(const PhoneScreen&) = delete;
    PhoneScreen& operator=(const PhoneScreen&) = delete;

private:
    std::filesystem::path store_;
    std::shared_ptr<platform::host::RecordingHost> host_;
};

}  // namespace bench
