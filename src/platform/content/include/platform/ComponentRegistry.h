#pragma once
// Creates components from the type names used in content files.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvo {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // Returns true so that it can initialise a static in a .cpp file.
    static bool Register(const std::string& typeName, Factory factory);
    static std::unique_ptr<Component> Create(const std::string& typeName);
    // The factory of a type, null when unknown; it stays valid for the run.
    static const Factory* Find(const std::string& typeName);
    static bool Has(const std::string& typeName);
    static std::vector<std::string> Names();
};

}  // namespace orvo

// Registers a default-constructible component type under its class name.
// Place it in the component's .cpp file (the build links every object file).
#define ORVO_REGISTER_COMPONENT(Type)                                                       \
    static const bool orvo_registered_component_##Type [[maybe_unused]] =                  \
        ::orvo::ComponentRegistry::Register(#Type, [] {                                     \
            return std::unique_ptr<::orvo::Component>(new Type());                          \
        });
