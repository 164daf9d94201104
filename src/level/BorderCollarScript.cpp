/*
 * Reports a lost level to the scene manager when a collider tagged "Player" enters the trigger
 * during play.
 */
#include "level/BorderCollarScript.h"

#include "level/OrvoSceneManager.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(BorderCollarScript)

void BorderCollarScript::OnTriggerEnter(Collider* other) {
    OrvoSceneManager* level = OrvoSceneManager::Instance();
    if (level->IsPlay() && other && other->CompareTag("Player")) level->EndLevel(false);
}
