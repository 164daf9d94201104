#pragma once
// A request to stop, shared by the one who asks (StopSource) and the work
// that honours it (StopToken): the game closing asks a request in flight to
// end. Our own because std::stop_token is missing from a standard library we
// build with (emscripten's). Any thread.
#include <atomic>
#include <memory>

namespace orvo {

class StopToken {
public:
    StopToken() = default;  // never asked to stop
    bool stop_requested() const { return flag_ && flag_->load(); }

private:
    friend class StopSource;
    explicit StopToken(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<std::atomic<bool>> flag_;
};

class StopSource {
public:
    StopToken get_token() const { return StopToken(flag_); }
    void request_stop() { flag_->store(true); }
    bool stop_requested() const { return flag_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace orvo
