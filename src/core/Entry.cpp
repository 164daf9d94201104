#include "core/Entry.h"

#include "core/GlobalCanvas.h"
#include "core/OrvoGameManager.h"
#include "platform/Application.h"
#include "platform/ComponentRegistry.h"

ORVO_REGISTER_COMPONENT(Entry)

void Entry::Awake() {
    // A failed step stops start-up there (the steps before it stay done);
    // the run must not go on as if the game had started.
    OrvoGameManager* manager = nullptr;
    try {
        manager = OrvoGameManager::Instance();  // loads the advert records
        Init();
    } catch (const std::exception& e) {
        std::string step = "loading the advert records";
        if (manager && !manager->StartupSteps().empty()) step = manager->StartupSteps().back();
        orvo::Application::Fail("Start-up step " + step, e.what());
        return;
    }
    Show();  // a boot screen that is missing or cannot be built is reported by OpenUI
}

void Entry::Init() { OrvoGameManager::Instance()->Init(); }

void Entry::Show() { GlobalCanvas::Instance()->OpenUI("BootScreenUI", UILayer::Middle); }
