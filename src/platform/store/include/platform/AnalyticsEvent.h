#pragma once
// One logged analytics event, as kept in the data folder.
#include <chrono>
#include <string>

namespace orvo {

struct AnalyticsEvent {
    std::chrono::system_clock::time_point time{};
    std::string name;
    std::string parameterName;
    std::string parameterValue;
};

}  // namespace orvo
