#pragma once
// Base of the singletons that are plain objects: created on first access,
// never released. Main thread only.
namespace Brantel {

template <class T>
class Single {
public:
    static T* Instance() {
        if (!instance) instance = new T();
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
