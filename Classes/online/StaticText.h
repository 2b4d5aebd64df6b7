// A text table from a property-list file: key -> text. Used by the online screens for texts
// that do not go through the game's language tables. Leans on FileUtils.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Ref.h"

namespace engine {
class Dictionary;
}

namespace Ovantis {

class StaticText : public engine::Ref {
public:
    // None when the file does not load as a dictionary.
    static StaticText* create(const std::string& plistFile);
    // The text under `key`; none when the key is missing or its value is not a text.
    const char* getValue(const std::string& key) const;
    size_t count() const;

private:
    StaticText() = default;
    bool initWithFile(const std::string& plistFile);
    engine::RefPtr<engine::Dictionary> dictionary_;
};

}  // namespace Ovantis
