/*
 * Turns activation, enabling and destruction into script callbacks in a fixed order, and hands
 * timed calls and coroutines to the engine. Two flags keep the order: awoken_ lets Awake run once,
 * and enabledCalled_ pairs each OnEnable with one OnDisable, whichever path leads there.
 */
#include "platform/Behaviour.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace orvo {

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (value && gameObject()) gameObject()->scene()->BehaviourMayStart();
    // Before Awake only the flag changes; OnOwnerActivated delivers OnEnable later if the
    // behaviour is still enabled.
    if (!gameObject() || !gameObject()->activeInHierarchy() || !awoken_) return;
    if (value && !enabledCalled_) {
        // Set before the call, so an OnEnable that disables its own behaviour gets the matching
        // OnDisable at once.
        enabledCalled_ = true;
        Scene::SafeCall(this, "OnEnable", [this] { OnEnable(); });
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        Scene::SafeCall(this, "OnDisable", [this] { OnDisable(); });
    }
}

void Behaviour::OnOwnerActivated() {
    if (!awoken_) {
        awoken_ = true;
        Scene::SafeCall(this, "Awake", [this] { Awake(); });
    }
    // Tested after Awake, which may have disabled the behaviour, deactivated the object or already
    // caused OnEnable.
    if (enabled_ && !enabledCalled_ && gameObject()->activeInHierarchy()) {
        enabledCalled_ = true;
        Scene::SafeCall(this, "OnEnable", [this] { OnEnable(); });
    }
}

void Behaviour::OnOwnerDeactivated() {
    if (enabledCalled_) {
        enabledCalled_ = false;
        Scene::SafeCall(this, "OnDisable", [this] { OnDisable(); });
    }
    // Deactivation ends coroutines but leaves pending Invoke calls; destruction ends both, and
    // set_enabled(false) ends neither.
    StopAllCoroutines();
}

void Behaviour::OnComponentDestroyed() {
    if (enabledCalled_) {
        enabledCalled_ = false;
        Scene::SafeCall(this, "OnDisable", [this] { OnDisable(); });
    }
    // A behaviour that never awoke gets no OnDestroy. Cancelling comes last, so calls scheduled
    // inside these callbacks are dropped too.
    if (awoken_) Scene::SafeCall(this, "OnDestroy", [this] { OnDestroy(); });
    CancelInvoke();
    StopAllCoroutines();
}

void Behaviour::Invoke(const std::string& method, float delay, std::function<void()> call) {
    Engine* e = Engine::Current();
    // The due moment is absolute on the game clock: a delay of 2 at time 10 is due at 12.
    e->invokes().Add(this, method, e->clock().time + delay, std::move(call));
}

// Cancelling also runs during destruction, when the engine may be gone, so it then does nothing.
void Behaviour::CancelInvoke() { if (auto* e = Engine::Current()) e->invokes().Cancel(this); }
void Behaviour::CancelInvoke(const std::string& m) { if (auto* e = Engine::Current()) e->invokes().Cancel(this, m); }
bool Behaviour::IsInvoking(const std::string& m) const {
    auto* e = Engine::Current();
    return e && e->invokes().IsPending(this, m);
}

void Behaviour::StartCoroutine(const std::string& name, Routine routine) {
    Engine* e = Engine::Current();
    if (!gameObject()->activeInHierarchy()) {
        // Inactive objects run no routines; starting one is a caller mistake.
        Log::Warning("Routine {} not started: {} is inactive", name, gameObject()->name());
        return;
    }
    e->routines().Start(this, name, std::move(routine), e->clock().frameCount);
}

void Behaviour::StopCoroutine(const std::string& name) {
    if (auto* e = Engine::Current()) e->routines().Stop(this, name);
}

void Behaviour::StopAllCoroutines() {
    if (auto* e = Engine::Current()) e->routines().StopAll(this);
}

}  // namespace orvo
