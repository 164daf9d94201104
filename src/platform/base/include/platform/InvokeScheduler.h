#pragma once
// Delayed calls by name, owned by the engine.
#include <functional>
#include <string>
#include <vector>

#include "platform/Ref.h"

namespace orvo {

class Behaviour;

class InvokeScheduler {
public:
    void Add(Behaviour* owner, const std::string& name, double dueTime, std::function<void()> call);
    void Cancel(const Behaviour* owner);
    void Cancel(const Behaviour* owner, const std::string& name);
    bool IsPending(const Behaviour* owner, const std::string& name) const;
    // Runs every call due at `now`, earliest first; calls added while
    // running wait for the next frame.
    void RunDue(double now, long frame);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Behaviour> owner;
        const Behaviour* ownerKey;
        std::string name;
        double due;
        long addedFrame;
        unsigned long seq;
        std::function<void()> call;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
    unsigned long nextSeq_ = 0;
    long currentFrame_ = 0;
};

}  // namespace orvo
