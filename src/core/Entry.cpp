#include "core/Entry.h"

#include "core/GlobalCanvas.h"
#include "core/OrvoGameManager.h"
#include "platform/ComponentRegistry.h"

ORVO_REGISTER_COMPONENT(Entry)

void Entry::Awake() {
    Init();
    Show();
}

void Entry::Init() { OrvoGameManager::Instance()->Init(); }

void Entry::Show() { GlobalCanvas::Instance()->OpenUI("BootScreenUI", UILayer::Middle); }
