#pragma once
// Why the latest remote-configuration fetch failed. Invalid means that no
// failure is on record (nothing has failed yet, or the latest fetch
// succeeded).
namespace orvo {

enum class FetchFailureReason { Invalid, Throttled, Error };

}  // namespace orvo
