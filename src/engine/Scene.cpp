/*
 * Builds scenes by name and keeps the loaded ones in m_loaded, sorted by sorting order and, within
 * one order, by load order. Load looks up the registered builder, has Create insert an empty scene
 * and then fills it. Unloading takes the scene out of the list first and frees its nodes later.
 */
#include "engine/Scene.h"

#include "engine/Log.h"
#include "engine/Routine.h"

#include <algorithm>

namespace bw {

Scene::Scene(std::string name)
    : m_name(std::move(name))
    , m_root(std::make_unique<Node>(m_name))
{
    m_root->m_scene = this;
    m_root->Transform().Stretch();
}

Scene::~Scene() = default;

SceneManager::SceneManager() = default;

SceneManager::~SceneManager()
{
    UnloadAll();
}

void SceneManager::Register(std::string name, Builder builder)
{
    m_builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const
{
    return m_builders.find(name) != m_builders.end();
}

Scene* SceneManager::Load(std::string_view name)
{
    auto builder = m_builders.find(name);
    if (builder == m_builders.end())
    {
        Log::Error("There is no scene named '{0}'", name);
        return nullptr;
    }
    Scene& scene = Create(std::string(name));
    // The scene is already in m_loaded here, so a builder can find its own scene by name.
    builder->second(scene);
    return &scene;
}

Task<Scene*> SceneManager::LoadAsync(std::string name)
{
    co_await NextFrame();
    co_return Load(name);
}

Task<> SceneManager::UnloadAsync(std::string name)
{
    auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const auto& scene) { return scene->Name() == name; });
    if (it == m_loaded.end())
    {
        Log::Error("Cannot unload the scene '{0}': it is not loaded", name);
        co_return;
    }
    // The scene leaves the loaded list now; its nodes get the usual end-of-frame destruction.
    std::unique_ptr<Scene> unloading = std::move(*it);
    m_loaded.erase(it);
    // The local unique_ptr keeps the scene alive across the wait below, though Find no longer sees
    // it. The root is not marked itself; it goes with the scene in reset().
    Node& root = unloading->Root();
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        root.Child(i).Destroy();
    co_await NextFrame();
    unloading.reset();
}

Scene& SceneManager::Create(std::string name)
{
    if (Find(name) != nullptr)
        Log::Warning("The scene '{0}' is loaded twice", name);
    auto scene = std::make_unique<Scene>(std::move(name));
    // Taken before the move below empties the pointer; the scene stays at the same address.
    Scene& created = *scene;
    // After every scene of the same order, before any of a higher one.
    auto position = std::find_if(m_loaded.begin(), m_loaded.end(), [](const auto& loaded) { return loaded->m_sortingOrder > 0; });
    m_loaded.insert(position, std::move(scene));
    return created;
}

void SceneManager::SetSortingOrder(Scene& scene, int order)
{
    scene.m_sortingOrder = order;
    // A stable sort, so scenes of equal order keep their load order.
    std::stable_sort(m_loaded.begin(), m_loaded.end(),
        [](const auto& a, const auto& b) { return a->m_sortingOrder < b->m_sortingOrder; });
}

Scene* SceneManager::Find(std::string_view name) const
{
    for (const auto& scene : m_loaded)
        if (scene->Name() == name)
            return scene.get();
    return nullptr;
}

Scene& SceneManager::Persistent()
{
    if (Scene* existing = Find(PERSISTENT_SCENE))
        return *existing;
    // Created on first use and put at the front, so it comes before scenes of the same order
    // whenever it is made.
    m_loaded.insert(m_loaded.begin(), std::make_unique<Scene>(PERSISTENT_SCENE));
    return *m_loaded.front();
}

void SceneManager::UnloadAll()
{
    while (!m_loaded.empty())
        m_loaded.pop_back();
}

} // namespace bw
