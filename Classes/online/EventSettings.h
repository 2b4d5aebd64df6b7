// The settings verb of a promotion event: an entry of the event list whose parameter is
// "set:<name>" or "set:<name>=<value>" switches a feature of the game on (the redeem entry of the
// settings menu, "set:redeem"). It is posted as "OvantisEvent_set" with this record.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace Ovantis {

class Settings : public engine::Ref {
public:
    // Name and value are cut at 100 characters.
    static Settings* create(const std::string& name, const std::string& value, int number);
    // The record a parameter stands for: "set:name=value" gives (name, value), "set:name" gives
    // (name, "1"); `number` is the entry's "timeleft" read as a decimal. None for a parameter
    // that is no settings verb or lacks a name or (with "=") a value.
    static Settings* fromVerb(const std::string& param, const std::string& timeleft);

    const std::string& getName() const { return name_; }
    const std::string& getValue() const { return value_; }
    int getNumber() const { return number_; }

    static constexpr size_t kFieldSize = 100;

private:
    Settings() = default;
    std::string name_;
    std::string value_;
    int number_ = 0;
};

}  // namespace Ovantis
