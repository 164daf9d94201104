/*
 * Switches off contacts between the footballer and pickup layers.
 */
#include "level/GameLayers.h"

#include "platform/Physics.h"

using namespace orvo;

void GameLayers::Apply() { Physics::IgnoreLayerCollision(kFootballer, kPickup, true); }
