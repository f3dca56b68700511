#pragma once

#include "engine/Component.h"

#include <vector>

namespace bw {

class Node;

// A marker on a tab, shown while at least one owner wants it.
class MainPanelTabNotification : public Component
{
public:
    explicit MainPanelTabNotification(Node& view);

    void AddUniqueOwner(const void* owner);
    void AddOwner(const void* owner);
    void RemoveOwner(const void* owner);

    bool IsShown() const;

protected:
    void Awake() override;

private:
    void Refresh();

    Node* m_view;
    std::vector<const void*> m_owners;
};

} // namespace bw
