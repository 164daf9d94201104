#pragma once
// Base of the singletons that are components on a scene object of their
// own ("Singleton" + the class name). A destroyed instance is replaced by a
// fresh object on the next access; a component placed by hand is never
// found by Instance(). The first instance registers its reset with the
// process-wide state (tests forget the instance between cases).
#include <string>
#include <typeinfo>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/GlobalState.h"
#include "platform/Ref.h"

namespace OrvoEngine {

template <class T>
class SingleMono : public orvo::Behaviour {
public:
    static T* Instance() {
        if (!instance) {
            orvo::Scene& scene = orvo::Engine::Current()->scene();
            orvo::GameObject* obj = scene.CreateGameObject("Singleton");
            obj->MarkDontDestroyOnLoad();
            T* component = obj->AddComponent<T>();
            obj->set_name(std::string("Singleton") + component->TypeName());
            instance = orvo::Ref<T>(component);
            static orvo::GlobalState::Registration reset(typeid(T).name(), [] { instance = orvo::Ref<T>(); });
        }
        return instance.get();
    }

    // True while an instance exists (does not create one).
    static bool HasInstance() { return static_cast<bool>(instance); }

private:
    static inline orvo::Ref<T> instance;
};

}  // namespace OrvoEngine
