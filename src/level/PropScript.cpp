/*
 * Takes a pickup from placement to collection: Show starts the spin, contact with the ball runs
 * Function, and Recycle stops the spin and hands the object back to the pool. Function passes the
 * kind on to the level manager, which does the counting.
 */
#include "level/PropScript.h"

#include "core/AudioManager.h"
#include "level/ObjectPool.h"
#include "level/OrvoSceneManager.h"
#include "level/PropGetFX.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(PropScript)

void PropScript::Init(PropType type) { _PropType = type; }

void PropScript::Show() { isplay = true; }

void PropScript::Update() {
    if (isplay) transform()->Rotate(Vector3::up(), kSpinSpeed * Time::deltaTime(), Space::Self);
}

void PropScript::OnTriggerEnter(Collider* other) {
    if (other && other->CompareTag("Player")) Function();
}

void PropScript::Function() {
    // Keys sound like coins.
    AudioManager::Instance()->Play("GetCoin");
    // The burst is optional: when the pool returns null, the pickup is still reported and
    // deactivated.
    if (PropGetFX* fx = ObjectPool::Instance()->GetPropGetFX()) fx->Show(transform()->position());
    OrvoSceneManager::Instance()->GetProp(_PropType);
    // Only deactivated: the level close recycles collected pickups too.
    gameObject()->SetActive(false);
}

void PropScript::Recycle() {
    isplay = false;
    ObjectPool::Instance()->RecycleProp(this);
}
