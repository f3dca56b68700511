#pragma once

#include <memory>

namespace bw {

class Node;

// A weak handle to a node: empty once the node is destroyed, so long-lived callbacks can check before use.
class NodeRef
{
public:
    NodeRef() = default;
    explicit NodeRef(std::weak_ptr<Node*> handle) : m_handle(std::move(handle)) {}

    Node* Get() const
    {
        const auto locked = m_handle.lock();
        return locked ? *locked : nullptr;
    }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    bool Refers(const Node& node) const { return Get() == &node; }

private:
    std::weak_ptr<Node*> m_handle;
};

} // namespace bw
