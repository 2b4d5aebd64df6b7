// Value objects: the payloads of notifications and the nodes of property lists.
// Containers retain what they hold and release it when removed or destroyed.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Integer : public Ref {
public:
    static Integer* create(int value);
    int getValue() const { return value_; }

private:
    explicit Integer(int value) : value_(value) {}
    int value_;
};

class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool getValue() const { return value_; }

private:
    explicit Bool(bool value) : value_(value) {}
    bool value_;
};

class Float : public Ref {
public:
    static Float* create(float value);
    float getValue() const { return value_; }

private:
    explicit Float(float value) : value_(value) {}
    float value_;
};

class Double : public Ref {
public:
    static Double* create(double value);
    double getValue() const { return value_; }

private:
    explicit Double(double value) : value_(value) {}
    double value_;
};

class String : public Ref {
public:
    static String* create(std::string value);
    const std::string& getString() const { return value_; }
    const char* getCString() const { return value_.c_str(); }
    // Numeric readings of the text, as a property list's <string> is often read: 0 when not a number.
    int intValue() const;
    double doubleValue() const;
    bool boolValue() const;

private:
    explicit String(std::string value) : value_(std::move(value)) {}
    std::string value_;
};

class Array : public Ref {
public:
    static Array* create();
    void addObject(Ref* object);
    void removeObjectAtIndex(size_t index);
    void removeAllObjects();
    Ref* objectAtIndex(size_t index) const { return items_.at(index); }
    size_t count() const { return items_.size(); }
    const Vector<Ref*>& items() const { return items_; }

private:
    Array() = default;
    Vector<Ref*> items_;
};

class Dictionary : public Ref {
public:
    static Dictionary* create();
    // Replaces any object already under `key`.
    void setObject(Ref* object, const std::string& key);
    void removeObjectForKey(const std::string& key);
    Ref* objectForKey(const std::string& key) const;
    // Typed lookups: none when absent or of another type.
    String* stringForKey(const std::string& key) const { return dynamic_cast<String*>(objectForKey(key)); }
    Dictionary* dictionaryForKey(const std::string& key) const { return dynamic_cast<Dictionary*>(objectForKey(key)); }
    Array* arrayForKey(const std::string& key) const { return dynamic_cast<Array*>(objectForKey(key)); }
    size_t count() const { return items_.size(); }
    // Entries in the order their keys were first set (a property list's document order); a
    // replaced object keeps its key's place.
    const std::vector<std::pair<std::string, RefPtr<Ref>>>& items() const { return items_; }

private:
    Dictionary() = default;
    std::vector<std::pair<std::string, RefPtr<Ref>>> items_;
    std::unordered_map<std::string, size_t> index_;  // key -> place in items_
};

}  // namespace engine
