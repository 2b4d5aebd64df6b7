// The requests of the promotion event layer: the event list from the event server (https) and
// the banner pictures it names, with the file each banner is cached under. The layer itself
// decides what to show; this is only the wire side. Both requests carry their own 5 s connect
// and read time-outs: the promotion must not hold the way into the game for the launch's longer
// read limit. Main thread only.
#pragma once

#include <string>

#include "engine/net/HttpRequest.h"

namespace Ovantis {

class EventService {
public:
    static constexpr int kTimeoutSeconds = 5;

    // EventServer + "/ovantisgames/events2.php" into `buffer`.
    static void getURL(char* buffer, size_t size);
    // The event list address for this build's event version.
    static std::string eventListUrl(int eventVersion);
    // GET of the event list; the answer goes to `selector` on `target`.
    static void requestEventList(int eventVersion, engine::Ref* target, engine::HttpRequest::Selector selector);
    // GET of a banner picture for `slot`, tagged "banenrrequest:<slot>".
    static void requestBanner(const std::string& url, int slot, engine::Ref* target,
                              engine::HttpRequest::Selector selector);
    // The slot written in a banner request's tag; -1 when the tag holds none.
    static int slotFromTag(const std::string& tag);
    // "event-" + a hash of the whole URL + "-" + the part after its last "/" (".jpg" instead
    // when nothing follows it), so banners of one file name in different places don't share a
    // file. The name never leaves the writable directory: path separators and ".." are refused.
    static std::string cacheFileName(const std::string& url);
};

}  // namespace Ovantis
