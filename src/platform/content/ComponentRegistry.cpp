/*
 * Maps type names to factories, so that components can be created from a name in data.
 * Registration, lookup and creation share one table for the whole process, and a name must be
 * registered before it can be found.
 */
#include "platform/ComponentRegistry.h"

#include <algorithm>
#include <map>

#include "platform/Component.h"

namespace orvo {

namespace {
std::map<std::string, ComponentRegistry::Factory>& Table() {
    // Built on the first call, so a static initialiser in another source file can register before
    // this file's own statics are set up.
    static std::map<std::string, ComponentRegistry::Factory> table;
    return table;
}
}  // namespace

bool ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    // Registering a name again replaces its factory. The constant true lets a static variable's
    // initialiser make the call.
    Table()[typeName] = std::move(factory);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Table().find(typeName);
    if (it == Table().end()) return nullptr;
    return it->second();
}

const ComponentRegistry::Factory* ComponentRegistry::Find(const std::string& typeName) {
    auto it = Table().find(typeName);
    // Points into the table. Adding other names leaves it valid, as map nodes do not move;
    // registering the same name again changes the factory it points to.
    return it == Table().end() ? nullptr : &it->second;
}

bool ComponentRegistry::Has(const std::string& typeName) { return Table().count(typeName) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    // The map keeps its keys ordered, so the names come out sorted.
    for (auto& [name, f] : Table()) out.push_back(name);
    return out;
}

}  // namespace orvo
