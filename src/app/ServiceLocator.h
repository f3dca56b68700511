#pragma once

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/TypeName.h"

#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace bw {

// The registry through which run-time objects find the configuration and each other: one object per exact
// type. A lookup matches the type an object was bound under and nothing else (no base or interface matching).
// The registry does not own what it holds.
class ServiceLocator : public Component
{
public:
    // The registry in use. The first call looks for one among the loaded scenes and initialises it; without one
    // it logs "There is no ServiceLocator on scene!" and every resolution fails.
    static ServiceLocator& I();

    // Filled when the scene is built, bound in list order when the registry initialises: assets first.
    template <class T>
    void AddAutoBindConfig(T& config)
    {
        m_autoBindConfigs.push_back({typeid(config), MostDerived(config)});
    }
    template <class T>
    void AddAutoBindComponent(T& component)
    {
        m_autoBindComponents.push_back({typeid(component), MostDerived(component)});
    }

    // Under the object's run-time type.
    template <class T>
    void Bind(T& object)
    {
        BindType(typeid(object), MostDerived(object));
    }
    // Under T, whatever the object's run-time type.
    template <class T>
    void BindAs(T& object)
    {
        BindType(typeid(T), static_cast<void*>(&object));
    }
    template <class T>
    void Unbind(T& object)
    {
        UnbindType(typeid(object));
    }
    template <class T>
    void UnbindAs(T&)
    {
        UnbindType(typeid(T));
    }

    template <class T>
    T& Resolve() const
    {
        const auto it = m_bindings.find(typeid(T));
        if (it == m_bindings.end())
        {
            Log::Error("You try to resolve non-binded type! Type is {0}", SimpleTypeName<T>());
            throw std::out_of_range("No binding for " + SimpleTypeName<T>());
        }
        return *static_cast<T*>(it->second);
    }
    template <class T>
    bool IsBound() const
    {
        return m_bindings.contains(typeid(T));
    }

protected:
    void OnDestroy() override;

private:
    struct AutoBinding
    {
        std::type_index Type;
        void* Object;
    };

    template <class T>
    static void* MostDerived(T& object)
    {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<void*>(&object);
        else
            return static_cast<void*>(&object);
    }

    void Initialize();
    void BindType(std::type_index type, void* object);
    void UnbindType(std::type_index type);

    static ServiceLocator* s_instance;
    std::vector<AutoBinding> m_autoBindConfigs;
    std::vector<AutoBinding> m_autoBindComponents;
    std::unordered_map<std::type_index, void*> m_bindings;
};

} // namespace bw
