#pragma once
// Base of the singletons that are plain objects: created on first access,
// never released. Main thread only. The first instance registers its reset
// with the process-wide state, so tests start every case without one.
#include <typeinfo>

#include "platform/GlobalState.h"

namespace Brantel {

template <class T>
class Single {
public:
    static T* Instance() {
        if (!instance) {
            instance = new T();
            static orvo::GlobalState::Registration reset(typeid(T).name(), &ResetInstanceForTesting);
        }
        return instance;
    }

    // Test support: forget the instance so the next access builds a fresh
    // one. The game itself never calls this.
    static void ResetInstanceForTesting() {
        delete instance;
        instance = nullptr;
    }

protected:
    Single() = default;
    virtual ~Single() = default;

private:
    static inline T* instance = nullptr;
};

}  // namespace Brantel
