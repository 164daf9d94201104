#include "level/IkRagdoll.h"

#include "level/ObjectPool.h"
#include "platform/ComponentRegistry.h"

ORVO_REGISTER_COMPONENT(IkRagdoll)

void IkRagdoll::Init() {}

void IkRagdoll::Show() {}

void IkRagdoll::Recycle() { ObjectPool::Instance()->RecycleAI(this); }
