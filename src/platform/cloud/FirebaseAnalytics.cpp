/*
 * Passes analytics events to a log kept by the one instance that the Firebase app owns. The static
 * LogEvent looks that instance up and calls Record on it, which hands the three strings to log_
 * unchanged; reading the events back asks the same log.
 */
#include "platform/FirebaseAnalytics.h"

#include "platform/FirebaseApp.h"

namespace orvo {

FirebaseAnalytics::FirebaseAnalytics(std::string filePath) : log_(std::move(filePath), "Analytics (simulated): ") {}

FirebaseAnalytics::~FirebaseAnalytics() = default;

// The first call may create the whole app, so it needs a running engine, or
// FirebaseApp::DefaultInstance throws.
FirebaseAnalytics& FirebaseAnalytics::DefaultInstance() { return FirebaseApp::DefaultInstance()->analytics(); }

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                 const std::string& parameterValue) {
    DefaultInstance().Record(name, parameterName, parameterValue);
}

void FirebaseAnalytics::Record(const std::string& name, const std::string& parameterName,
                               const std::string& parameterValue) {
    log_.Record(name, parameterName, parameterValue);
}

std::vector<AnalyticsEvent> FirebaseAnalytics::Events() { return log_.Events(); }

bool FirebaseAnalytics::isInMemory() { return log_.isInMemory(); }

}  // namespace orvo
