/*
 * Accepts an option in a development build; otherwise refuses it and fills `error` with the option
 * and the configure flag.
 */
#include "platform/DevelopmentOption.h"

namespace orvo {

bool DevelopmentOption::Allowed(const std::string& option, bool developmentBuild, std::string& error) {
    if (developmentBuild) return true;
    error = option + " is only in development builds (configure with -DORVO_DEVELOPMENT_BUILD=ON)";
    return false;
}

}  // namespace orvo
