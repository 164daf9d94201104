#pragma once
// An output group a source can be routed to. There is no mixer behind it
// yet: every source plays through the default output, and the group is
// only carried so that code written against groups keeps working.
#include <string>
#include <utility>

namespace orvo {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace orvo
