/*
 * Places a pooled effect, plays its particles if Init found a ParticleSystem, and schedules its
 * own return to ObjectPool either way.
 */
#include "level/PropGetFX.h"

#include "level/ObjectPool.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(PropGetFX)

void PropGetFX::Init() { FX = GetComponent<ParticleSystem>(); }

void PropGetFX::Show(const Vector3& v3) {
    transform()->set_position(v3);
    if (FX) FX->Play();
    Invoke("Recycle", kRecycleDelay, [this] { Recycle(); });
}

void PropGetFX::Recycle() { ObjectPool::Instance()->RecyclePropGetFX(this); }
