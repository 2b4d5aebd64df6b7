// Value objects and their containers.
#include "engine/base/Values.h"

#include <climits>
#include <cstdlib>
#include <strings.h>

namespace engine {

// Boxes plain values and containers as counted objects, each handed out already autoreleased, so a
// caller that wants one to last must retain it or put it in a container. Dictionary keeps its
// entries in insertion order in items_, while index_ maps each key to its position there; every
// change must leave the two agreeing.
Integer* Integer::create(int value) { return static_cast<Integer*>((new Integer(value))->autorelease()); }
Bool* Bool::create(bool value) { return static_cast<Bool*>((new Bool(value))->autorelease()); }
Float* Float::create(float value) { return static_cast<Float*>((new Float(value))->autorelease()); }
Double* Double::create(double value) { return static_cast<Double*>((new Double(value))->autorelease()); }
String* String::create(std::string value) {
    return static_cast<String*>((new String(std::move(value)))->autorelease());
}

// Text after the digits is ignored and text without a leading number gives 0: "12abc" is 12, "abc"
// is 0.
int String::intValue() const {
    // strtol saturates at long's range, which is wider than int's on the machines we run on.
    long value = std::strtol(value_.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
double String::doubleValue() const { return std::strtod(value_.c_str(), nullptr); }
// Any other text counts by its leading integer, so "2" is true but "0.5" is false.
bool String::boolValue() const {
    return strcasecmp(value_.c_str(), "true") == 0 || strcasecmp(value_.c_str(), "yes") == 0 || intValue() != 0;
}

Array* Array::create() { return static_cast<Array*>((new Array())->autorelease()); }

void Array::addObject(Ref* object) { items_.pushBack(object); }

void Array::removeObjectAtIndex(size_t index) { items_.erase(index); }

void Array::removeAllObjects() { items_.clear(); }

Dictionary* Dictionary::create() { return static_cast<Dictionary*>((new Dictionary())->autorelease()); }

void Dictionary::setObject(Ref* object, const std::string& key) {
    // A null object is ignored and does not remove an existing entry.
    if (!object) return;
    auto [it, inserted] = index_.try_emplace(key, items_.size());
    if (inserted) {
        items_.emplace_back(key, object);
        return;
    }
    // A known key keeps its place in the order; only its object changes.
    items_[it->second].second = object;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    const size_t place = it->second;
    // Held until the entry's place is mended, so a destructor that looks at this dictionary finds it whole.
    RefPtr<Ref> removed = std::move(items_[place].second);
    index_.erase(it);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(place));
    // Entries behind the gap moved down one: removing b from a, b, c changes c's index from 2 to
    // 1.
    for (size_t i = place; i < items_.size(); ++i) index_[items_[i].first] = i;
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : items_[it->second].second;
}

}  // namespace engine
