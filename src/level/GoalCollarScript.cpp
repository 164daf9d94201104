#include "level/GoalCollarScript.h"

#include "core/AudioManager.h"
#include "level/ObjectPool.h"
#include "level/OrvoSceneManager.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(GoalCollarScript)

void GoalCollarScript::OnTriggerEnter(Collider* other) {
    OrvoSceneManager* level = OrvoSceneManager::Instance();
    if (!level->IsPlay() || !other || !other->CompareTag("Player")) return;
    AudioManager::Instance()->Play("Goal");
    // Ending play first makes any later entry in this level a no-op.
    level->EndLevel(true);
    ParticleSystem* fx = ObjectPool::Instance()->GetGoalFX();
    if (!fx) return;
    // Parented under the goal so that it goes with the layout.
    fx->transform()->SetParent(transform());
    fx->transform()->set_localPosition(kGoalFXOffset);
    // Particles fly in world space from where they were emitted: every
    // burst of the effect (the posts and the net) starts only now that it
    // stands at the goal, and one that went off when the effect was created
    // (at the origin) is dropped.
    for (ParticleSystem* burst : fx->gameObject()->GetComponentsInChildren<ParticleSystem>()) {
        burst->Clear();
        burst->Play();
    }
}
