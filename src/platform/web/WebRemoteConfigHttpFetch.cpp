// The remote configuration's transport in a browser. A fetch cannot block
// the page's only thread, so until the fetch answers asynchronously the web
// build reports every fetch as failed and the game keeps its defaults.
#include "platform/RemoteConfigHttp.h"

namespace orvo {

RemoteConfigAnswer RemoteConfigHttp::Fetch(const RemoteConfigEndpoint&, std::chrono::seconds) {
    RemoteConfigAnswer answer;
    answer.outcome = RemoteConfigAnswer::Outcome::Failed;
    answer.reason = "this build has no blocking HTTP";
    return answer;
}

}  // namespace orvo
