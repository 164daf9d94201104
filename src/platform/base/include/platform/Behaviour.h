#pragma once
// Scriptable component: lifecycle hooks, delayed calls and routines.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace orvo {

class Collision;
class Collider;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const;

    // Lifecycle, called by the scene in creation order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A behaviour that does not override one of these three is found out
    // at its first call (the base marks it) and left out of that pass from
    // then on: most behaviours use one of them or none.
    virtual void FixedUpdate() { hooks_ &= static_cast<unsigned char>(~kFixedUpdateHook); }
    virtual void Update() { hooks_ &= static_cast<unsigned char>(~kUpdateHook); }
    virtual void LateUpdate() { hooks_ &= static_cast<unsigned char>(~kLateUpdateHook); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks (contacts name the other object; triggers report
    // entries of colliders that belong to a rigid body).
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}

    // Delayed calls by name, in scaled game time. They keep running while the
    // object is inactive and die with the component.
    void Invoke(const std::string& method, float delaySeconds, std::function<void()> call);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

    // Routines run until their first suspension inside StartCoroutine, then
    // resume after each frame's updates. Deactivating the object stops them.
    void StartCoroutine(const std::string& name, Routine routine);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    const char* TypeName() const override { return "Behaviour"; }
    Behaviour* AsBehaviour() final { return this; }

protected:
    void OnOwnerActivated() override;
    void OnOwnerDeactivated() override;
    void OnComponentDestroyed() override;

private:
    friend class Scene;
    // Start is never left out: its pass looks at every live behaviour.
    static constexpr unsigned char kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kStartHook = 8;
    unsigned char hooks_ = 15;  // the frame hooks not yet found empty
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable did not yet
};

}  // namespace orvo
