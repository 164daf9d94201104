#pragma once
// What the mediation SDK hands to its initialised callback.
#include <string>

namespace orvo {

struct MaxSdkConfiguration {
    bool IsSuccessfullyInitialized = false;
    std::string CountryCode;
};

}  // namespace orvo
