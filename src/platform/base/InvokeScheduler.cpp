/*
 * Runs named delayed calls, each at most once, for the behaviour that owns them. Add queues an
 * entry, Cancel marks it, and RunDue calls what is due and then erases used, cancelled and
 * ownerless entries. `ownerKey` is for comparing addresses, while `owner` tells whether the
 * behaviour still exists.
 */
#include "platform/InvokeScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace orvo {

void InvokeScheduler::Add(Behaviour* owner, const std::string& name, double dueTime,
                          std::function<void()> call) {
    entries_.push_back(Entry{Ref<Behaviour>(owner), owner, name, dueTime, currentFrame_, nextSeq_++,
                             std::move(call)});
}

void InvokeScheduler::Cancel(const Behaviour* owner) {
    // Marks rather than erases, as a running call may cancel others while RunDue is working
    // through its list.
    for (auto& e : entries_)
        if (e.ownerKey == owner) e.cancelled = true;
}

void InvokeScheduler::Cancel(const Behaviour* owner, const std::string& name) {
    for (auto& e : entries_)
        if (e.ownerKey == owner && e.name == name) e.cancelled = true;
}

bool InvokeScheduler::IsPending(const Behaviour* owner, const std::string& name) const {
    for (auto& e : entries_)
        if (!e.cancelled && e.ownerKey == owner && e.name == name && e.owner) return true;
    return false;
}

void InvokeScheduler::RunDue(double now, long frame) {
    currentFrame_ = frame;
    std::vector<unsigned long> due;
    // addedFrame is the frame of the last RunDue, so a call added from within a delayed call waits
    // for the next frame even with no delay.
    for (auto& e : entries_)
        if (!e.cancelled && e.due <= now && e.addedFrame < frame) due.push_back(e.seq);
    std::sort(due.begin(), due.end(), [this](unsigned long a, unsigned long b) {
        auto ea = std::find_if(entries_.begin(), entries_.end(), [a](auto& e) { return e.seq == a; });
        auto eb = std::find_if(entries_.begin(), entries_.end(), [b](auto& e) { return e.seq == b; });
        return ea->due != eb->due ? ea->due < eb->due : a < b;
    });
    for (unsigned long seq : due) {
        // Looked up again by seq because earlier calls may have grown entries_ and moved its
        // elements.
        auto it = std::find_if(entries_.begin(), entries_.end(), [seq](auto& e) { return e.seq == seq; });
        if (it == entries_.end() || it->cancelled) continue;
        it->cancelled = true;  // one-shot; erased below
        Behaviour* owner = it->owner.get();
        if (!owner) continue;
        // Moved out before running, since the call may add entries and so relocate this one.
        auto call = std::move(it->call);
        std::string name = it->name;
        try {
            call();
        } catch (const std::exception& e) {
            Log::Error("Delayed call {} on {} failed: {}", name, owner->name(), e.what());
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.owner; });
}

}  // namespace orvo
