// The player snapshot sent to the publisher's analytics server: named texts, integers and
// doubles (set replaces, nothing is removed), saved to "ovantis_analytics" in the writable
// directory when the game goes to the background and reported in full when it starts (with a
// saved file) and when it returns to the foreground. Each report is a JSON envelope naming the
// device, the platform, the country (looked up once from the IP-geolocation service and kept
// under "ovantis_analytics_ip_geo") and the application. Times come from engine::Clock.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

namespace Ovantis {

class Analytics : public engine::Ref {
public:
    static Analytics* sharedInstance();
    static void purgeSharedInstance();

    void setString(const std::string& name, const std::string& value);
    void setInteger(const std::string& name, int value);
    void setDouble(const std::string& name, double value);

    // Writes the values to the file.
    void pause();
    // Reports (coming back to the foreground).
    void resume();
    void submit();

    // The report texts (exposed for tests and the fuzz target): the data object and the envelope.
    std::string dataText() const;
    std::string envelope() const;
    static std::string filePath();

    void onCountry(engine::HttpClient*, engine::HttpResponse* response);
    void onSubmit(engine::HttpClient*, engine::HttpResponse* response);

private:
    Analytics() = default;
    bool init();
    using Value = std::variant<std::string, int, double>;
    void set(const std::string& name, Value value);
    // In the order first set, as the reports list them.
    std::vector<std::pair<std::string, Value>> values_;
};

}  // namespace Ovantis
