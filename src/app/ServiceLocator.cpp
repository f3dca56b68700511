/*
 * Finds the registry component lazily, caches it in a static pointer and fills its type map from
 * the lists prepared while the scene was built. Configurations are bound before components, and
 * later binds and unbinds go through the same two functions.
 */
#include "app/ServiceLocator.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace bw {

ServiceLocator* ServiceLocator::s_instance = nullptr;

ServiceLocator& ServiceLocator::I()
{
    if (s_instance == nullptr)
    {
        ServiceLocator* found = Engine::Current().Scenes().FindComponent<ServiceLocator>();
        if (found == nullptr)
        {
            Log::Error("There is no ServiceLocator on scene!");
            throw std::logic_error("There is no ServiceLocator on scene!");
        }
        s_instance = found;
        found->GetNode().MarkSurviveUnload();
        found->Initialize();
    }
    return *s_instance;
}

void ServiceLocator::OnDestroy()
{
    // Destroying another ServiceLocator must not clear the one in use. After a reset, the next I()
    // searches the scenes again.
    if (s_instance == this)
        s_instance = nullptr;
}

void ServiceLocator::Initialize()
{
    for (const AutoBinding& binding : m_autoBindConfigs)
        BindType(binding.Type, binding.Object);
    for (const AutoBinding& binding : m_autoBindComponents)
        BindType(binding.Type, binding.Object);
}

void ServiceLocator::BindType(std::type_index type, void* object)
{
    if (m_bindings.contains(type))
        Log::Error("You try to bind multiple objects with the same type! Type is {0}", SimpleTypeName(type));
    // Runs after the error too, so the latest object bound under a type replaces the earlier one.
    m_bindings[type] = object;
}

void ServiceLocator::UnbindType(std::type_index type)
{
    if (!m_bindings.contains(type))
        Log::Error("You try to unbind non-binded type! Type is {0}", SimpleTypeName(type));
    m_bindings.erase(type);
}

} // namespace bw
