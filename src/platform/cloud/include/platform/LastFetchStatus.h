#pragma once
// How the latest remote-configuration fetch ended.
namespace orvo {

enum class LastFetchStatus { Success, Failure, Pending };

}  // namespace orvo
