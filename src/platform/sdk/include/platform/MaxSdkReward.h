#pragma once
// What a rewarded advert grants, as the mediation SDK reports it.
#include <string>

namespace orvo {

struct MaxSdkReward {
    std::string Label;
    int Amount = 0;
};

}  // namespace orvo
