#pragma once
// A multicast list of callbacks, invoked synchronously in subscription order.
#include <functional>
#include <vector>

namespace orvo {

template <class... Args>
class Action {
public:
    using Callback = std::function<void(Args...)>;

    void Add(Callback cb) { if (cb) callbacks_.push_back(std::move(cb)); }
    Action& operator+=(Callback cb) { Add(std::move(cb)); return *this; }

    // Listeners added while invoking are called from the next invocation on.
    void Invoke(Args... args) const {
        auto snapshot = callbacks_;
        for (auto& cb : snapshot) cb(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool empty() const { return callbacks_.empty(); }
    size_t size() const { return callbacks_.size(); }
    void Clear() { callbacks_.clear(); }

private:
    std::vector<Callback> callbacks_;
};

}  // namespace orvo
