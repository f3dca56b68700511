#pragma once

#include "engine/Node.h"
#include "engine/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bw {

// A named tree of nodes, loaded and unloaded as a whole. Its root fills the reference canvas.
class Scene
{
public:
    explicit Scene(std::string name);
    ~Scene();

    const std::string& Name() const { return m_name; }
    // Scenes with a higher order are drawn over (and hit before) those with a lower one; equal orders keep
    // their load order. Set through SceneManager::SetSortingOrder.
    int SortingOrder() const { return m_sortingOrder; }
    Node& Root() { return *m_root; }
    const Node& Root() const { return *m_root; }

private:
    friend class SceneManager;
    std::string m_name;
    std::unique_ptr<Node> m_root;
    int m_sortingOrder = 0;
};

// Scenes are built by code registered under their names. Loading is additive: several scenes are up at once,
// drawn and hit-tested by sorting order, then in load order (the persistent scene first).
class SceneManager
{
public:
    using Builder = std::function<void(Scene&)>;
    static constexpr const char* PERSISTENT_SCENE = "Persistent";

    SceneManager();
    ~SceneManager();

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;

    // Builds the scene now. An unknown name logs an error and gives none.
    Scene* Load(std::string_view name);
    // Builds the scene on a later frame and completes then.
    Task<Scene*> LoadAsync(std::string name);
    // Destroys the scene's nodes at the end of this frame and completes on a later frame. Nodes marked to
    // survive unloads were moved to the persistent scene and stay.
    Task<> UnloadAsync(std::string name);
    // An empty scene, for tests and code-built screens.
    Scene& Create(std::string name);

    void SetSortingOrder(Scene& scene, int order);

    Scene* Find(std::string_view name) const;
    bool IsLoaded(std::string_view name) const { return Find(name) != nullptr; }
    Scene& Persistent();
    std::size_t LoadedCount() const { return m_loaded.size(); }
    Scene& LoadedAt(std::size_t index) const { return *m_loaded[index]; }

    template <class T>
    T* FindComponent() const
    {
        for (const auto& scene : m_loaded)
            if (T* found = scene->Root().GetComponentInChildren<T>(true))
                return found;
        return nullptr;
    }

    void UnloadAll();

private:
    std::map<std::string, Builder, std::less<>> m_builders;
    std::vector<std::unique_ptr<Scene>> m_loaded;
};

} // namespace bw
