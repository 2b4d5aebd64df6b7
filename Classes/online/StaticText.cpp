// StaticText: a retained dictionary read from a property list.
#include "online/StaticText.h"

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/storage/FileUtils.h"

namespace Ovantis {

// Loads a property list once at creation and answers lookups from the dictionary it then holds. A
// failed load makes initialisation fail, so the lookups normally run on a loaded table, though
// they also tolerate having none.
StaticText* StaticText::create(const std::string& plistFile) {
    auto* text = new StaticText();
    return engine::createWithInit(text, text->initWithFile(plistFile));
}

bool StaticText::initWithFile(const std::string& plistFile) {
    engine::Dictionary* dictionary = engine::FileUtils::getInstance()->getDictionaryFromFile(plistFile);
    if (!dictionary) return false;
    dictionary_ = dictionary;
    engine::log("Text ok %d", static_cast<int>(dictionary_->count()));
    return true;
}

const char* StaticText::getValue(const std::string& key) const {
    engine::String* value = dictionary_ ? dictionary_->stringForKey(key) : nullptr;
    // The pointer belongs to the dictionary's own string, so copy the text if it must outlive this
    // table.
    return value ? value->getCString() : nullptr;
}

size_t StaticText::count() const { return dictionary_ ? dictionary_->count() : 0; }

}  // namespace Ovantis
