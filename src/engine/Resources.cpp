/*
 * Maps paths to factories that build node trees; Load looks a factory up and logs a miss, and
 * Instantiate and LoadAsync both go through it.
 */
#include "engine/Resources.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace bw {

void Resources::Register(std::string path, TemplateFactory factory)
{
    m_templates[std::move(path)] = std::move(factory);
}

void Resources::Unregister(std::string_view path)
{
    if (auto it = m_templates.find(path); it != m_templates.end())
        m_templates.erase(it);
}

bool Resources::Has(std::string_view path) const
{
    return m_templates.find(path) != m_templates.end();
}

const TemplateFactory* Resources::Load(std::string_view path) const
{
    auto it = m_templates.find(path);
    if (it == m_templates.end())
    {
        Log::Error("There is no resource at '{0}'", path);
        return nullptr;
    }
    // Points into the map node, so it stays valid while other paths come and go, until this path
    // is unregistered.
    return &it->second;
}

Task<const TemplateFactory*> Resources::LoadAsync(std::string path) const
{
    // The path is taken by value because the coroutine still needs it after this wait.
    co_await NextFrame();
    co_return Load(path);
}

Node* Resources::Instantiate(std::string_view path, Node& parent) const
{
    const TemplateFactory* factory = Load(path);
    return factory != nullptr ? &(*factory)(parent) : nullptr;
}

} // namespace bw
