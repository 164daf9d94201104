#pragma once
// Weak references to engine objects.
//
// Every Object carries a life token; a Ref holds the raw pointer plus a weak
// view of that token, so "absent or destroyed" is one cheap check. A Ref
// never keeps its target alive and is only used on the main thread.
#include <memory>
#include <type_traits>

#include "platform/RecycledMemory.h"

namespace orvo {

class Object;

class LifeToken {
public:
    LifeToken() : token_(std::allocate_shared<char>(RecycledAllocator<char>(), 0)) {}
    std::weak_ptr<char> Watch() const { return token_; }
    void Expire() { token_.reset(); }
    bool alive() const { return static_cast<bool>(token_); }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), watch_(other.watch_) {}

    void Reset(T* target = nullptr) {
        ptr_ = target;
        watch_ = target ? target->lifeToken().Watch() : std::weak_ptr<char>();
    }

    // The target, or nullptr once it was destroyed.
    T* get() const { return (ptr_ && !watch_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U> friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<char> watch_;
};

template <class T>
Ref<T> MakeRef(T* p) { return Ref<T>(p); }

}  // namespace orvo
