/*
 * Runs coroutine routines on behalf of behaviours, one step per frame at most for each wait. Start
 * registers an entry and runs the routine to its first suspension; the await_suspend functions
 * record in the promise what it waits for, and ResumeDue later passes the entries to Step, which
 * tests that record. Nested routines form a chain through child and parent, and the innermost
 * unfinished one is resumed. Ending a routine only sets its stopped flag; Purge erases entries
 * once no pass is running, which depth_ tracks.
 */
#include "platform/RoutineScheduler.h"

#include <exception>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace orvo {

namespace {
// A finished child ends the walk, so its awaiting parent counts as the innermost and can be
// continued.
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
    return h;
}
}  // namespace

void Routine::await_suspend(Handle caller) noexcept {
    caller.promise().wait = Wait::Child;
    caller.promise().child = handle_;
    // Both links are set before the resume below, because Step needs them to find the child and to
    // return to the caller.
    handle_.promise().parent = caller;
    // The child starts at once, in the caller's frame; the scheduler will
    // see the child's own wait next time.
    handle_.resume();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Frame;
    h.promise().suspendFrame = Time::frameCount();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Seconds;
    // At time 10 a wait of 0.5 is due at 10.5. suspendFrame also holds back a wait of 0 until a
    // later frame.
    h.promise().resumeAt = static_cast<double>(Time::time()) + seconds;
    h.promise().suspendFrame = Time::frameCount();
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::RealSeconds;
    // Step must compare this with the same realtime clock.
    h.promise().resumeAt = Time::realtimeSinceStartup() + seconds;
    h.promise().suspendFrame = Time::frameCount();
}

void RoutineScheduler::Start(Behaviour* owner, const std::string& name, Routine routine, long frame) {
    if (!routine.valid()) return;
    entries_.push_back(Entry{Ref<Behaviour>(owner), owner, name, std::move(routine)});
    Entry& entry = entries_.back();
    ++depth_;
    Routine::Handle h = entry.routine.handle();
    h.resume();
    if (h.promise().error) {
        Log::Error("Routine {} on {} failed", name, owner->name());
        entry.stopped = true;
    }
    --depth_;
    (void)frame;
}

void RoutineScheduler::Stop(const Behaviour* owner, const std::string& name) {
    // Entries are only flagged, since the caller may be a routine that Step is running. Every
    // entry with this owner and name is stopped, duplicates included.
    for (auto& e : entries_)
        if (e.ownerKey == owner && e.name == name) e.stopped = true;
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& e : entries_)
        if (e.ownerKey == owner) e.stopped = true;
}

bool RoutineScheduler::Step(Entry& e, long frame) {
    Routine::Handle top = e.routine.handle();
    for (;;) {
        if (top.done()) return false;
        Routine::Handle leaf = Innermost(top);
        auto& p = leaf.promise();
        if (p.wait == Routine::Wait::Child) {
            // The awaited child finished: continue the awaiting routine now.
            p.child = {};
        } else {
            bool ready = false;
            // A routine suspended in frame 7 is not looked at again before frame 8, whatever its
            // wait.
            if (p.suspendFrame < frame) {
                switch (p.wait) {
                    case Routine::Wait::None:
                    case Routine::Wait::Frame: ready = true; break;
                    case Routine::Wait::Seconds: ready = Time::time() >= p.resumeAt; break;
                    case Routine::Wait::RealSeconds: ready = Time::realtimeSinceStartup() >= p.resumeAt; break;
                    case Routine::Wait::Child: break;
                }
            }
            if (!ready) return true;
        }
        p.wait = Routine::Wait::None;
        leaf.resume();
        if (leaf.promise().error) {
            Log::Error("Routine {} failed", e.name);
            return false;
        }
        // The outermost routine has no parent to continue, so its own state decides whether the
        // entry lives on.
        if (leaf == top) return !top.done();
        if (!leaf.done()) return true;
        // A finished child hands control back to its parent in the same frame.
        Routine::Handle parent = leaf.promise().parent;
        parent.promise().child = {};
        parent.promise().wait = Routine::Wait::None;
        // With -1 the frame test passes on the next turn of the loop, so the parent need not wait
        // a frame.
        parent.promise().suspendFrame = -1;
        if (e.stopped) return false;
    }
}

void RoutineScheduler::ResumeDue(double, double, long frame) {
    ++depth_;
    // Routines started during this pass lie past count and get their first step in a later pass.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped) continue;
        if (!entries_[i].owner) { entries_[i].stopped = true; continue; }
        try {
            if (!Step(entries_[i], frame)) entries_[i].stopped = true;
        } catch (const std::exception& ex) {
            Log::Error("Routine {} failed: {}", entries_[i].name, ex.what());
            entries_[i].stopped = true;
        }
    }
    --depth_;
    if (depth_ == 0) Purge();
}

void RoutineScheduler::Purge() {
    std::erase_if(entries_, [](const Entry& e) { return e.stopped || e.routine.done(); });
}

size_t RoutineScheduler::running() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.stopped && !e.routine.done()) ++n;
    return n;
}

}  // namespace orvo
