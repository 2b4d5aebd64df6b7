// The social kit's Facebook plugin stand-in: initialised at launch, it takes link-share records
// to its share dialog and its share operation. The desktop has no Facebook, so each record is
// logged and kept (a run or a test can read what was shared) and the callback hears success.
// Main thread only. Leans on engine::log.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::ads {

struct ShareLink {
    int type = 1;  // 1: a link share
    std::string link;
    std::string title;
    std::string description;
    std::string picture;
};

class SocialPlugin {
public:
    using Callback = std::function<void(bool success, const std::string& message)>;
    enum class Via { Dialog, Share };

    static SocialPlugin* getInstance();

    void init();
    bool isInitialized() const { return initialized_; }
    // Both fail (false, callback with false) before init or without a link.
    bool shareDialog(const ShareLink& link, Callback callback = nullptr);
    bool share(const ShareLink& link, Callback callback = nullptr);

    struct Shared {
        Via via;
        ShareLink link;
    };
    const std::vector<Shared>& shared() const { return shared_; }
    void clearShared() { shared_.clear(); }

private:
    SocialPlugin() = default;
    bool take(Via via, const ShareLink& link, const Callback& callback);
    bool initialized_ = false;
    std::vector<Shared> shared_;
};

}  // namespace platform::ads
