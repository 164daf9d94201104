#pragma once
// Running routines, owned by the engine.
#include <string>
#include <deque>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace orvo {

class Behaviour;

class RoutineScheduler {
public:
    // Runs the routine to its first suspension, then keeps it.
    void Start(Behaviour* owner, const std::string& name, Routine routine, long frame);
    void Stop(const Behaviour* owner, const std::string& name);
    void StopAll(const Behaviour* owner);
    // Resumes every routine whose wait is over (at most once per frame).
    void ResumeDue(double gameTime, double realTime, long frame);
    size_t running() const;

private:
    struct Entry {
        Ref<Behaviour> owner;
        const Behaviour* ownerKey;
        std::string name;
        Routine routine;
        bool stopped = false;
    };
    // Resumes the innermost awaited routine; returns false when the whole
    // chain has finished.
    bool Step(Entry& e, long frame);
    void Purge();

    std::deque<Entry> entries_;  // stable references while routines start routines
    int depth_ = 0;  // Start() from inside a running routine must not purge
};

}  // namespace orvo
