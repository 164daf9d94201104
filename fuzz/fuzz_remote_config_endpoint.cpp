// The remote-configuration address (--remote-config-url, the setting
// remote_config_url): any text is either refused with a reason or gives an
// http(s) endpoint whose loggable origin carries no credentials.
#include <cstdlib>

#include "FuzzSetup.h"
#include "platform/RemoteConfigEndpoint.h"

using namespace orvo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetup::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string whyNot;
    const std::optional<RemoteConfigEndpoint> endpoint = RemoteConfigEndpoint::Parse(FuzzSetup::Text(data, size), &whyNot);
    if (!endpoint) {
        if (whyNot.empty()) std::abort();
        return 0;
    }
    const RemoteConfigEndpoint& e = *endpoint;
    if (e.scheme() != "http" && e.scheme() != "https") std::abort();
    if (e.host().empty() || e.port() < 1 || e.port() > 65535) std::abort();
    if (e.target().empty() || e.target()[0] != '/' || e.target().find('#') != std::string::npos) std::abort();
    // The origin goes to the log: nothing of the user part may reach it.
    if (e.host().find_first_of("@/?#") != std::string::npos || e.origin().find('@') != std::string::npos) std::abort();
    if (!e.hasCredentials() && (!e.user().empty() || !e.password().empty())) std::abort();
    return 0;
}
