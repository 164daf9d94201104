#pragma once
// One event of the mediation SDK: a multicast list whose handlers are known
// by their owner and method name, so that a listener can take its handler
// off again by naming it, without keeping anything from the Add:
//
//     MaxSdkCallbacks::OnRewardedAdLoadedEvent().Add(this, "OnLoaded",
//         [this](const std::string& id) { OnLoaded(id); });
//     ...
//     MaxSdkCallbacks::OnRewardedAdLoadedEvent().Remove(this, "OnLoaded");
//
// Adding the same owner and method twice subscribes twice; Remove takes off
// the latest of them. An invocation calls the handlers present when it
// starts, even those removed meanwhile (and not those added meanwhile).
// Main thread only.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

template <class... Args>
class MaxSdkEvent {
public:
    using Callback = std::function<void(Args...)>;

    void Add(const void* owner, std::string_view method, Callback callback) {
        if (callback) handlers_.push_back(Handler{owner, std::string(method), std::move(callback)});
    }

    // False when no handler of that owner and method is subscribed.
    bool Remove(const void* owner, std::string_view method) {
        for (size_t i = handlers_.size(); i-- > 0;) {
            if (handlers_[i].owner == owner && handlers_[i].method == method) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& h : snapshot) h.callback(args...);
    }

    // How many handlers of that owner and method are subscribed.
    int Count(const void* owner, std::string_view method) const {
        int n = 0;
        for (auto& h : handlers_) n += (h.owner == owner && h.method == method) ? 1 : 0;
        return n;
    }
    size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }
    void Clear() { handlers_.clear(); }

private:
    struct Handler {
        const void* owner;
        std::string method;
        Callback callback;
    };
    std::vector<Handler> handlers_;
};

}  // namespace orvo
