#pragma once

#include "engine/Task.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace bw {

class Node;

// Builds one instance of a template under a parent and returns the instance's root.
using TemplateFactory = std::function<Node&(Node& parent)>;

// Templates by path, written as code and registered at start-up ("UI/Panels/MainPanel", …).
class Resources
{
public:
    void Register(std::string path, TemplateFactory factory);
    bool Has(std::string_view path) const;
    void Unregister(std::string_view path);

    // Completes on a later frame with the template, or with none (and an error line) for an unknown path.
    Task<const TemplateFactory*> LoadAsync(std::string path) const;
    const TemplateFactory* Load(std::string_view path) const;
    // Builds an instance at once; none for an unknown path.
    Node* Instantiate(std::string_view path, Node& parent) const;

private:
    std::map<std::string, TemplateFactory, std::less<>> m_templates;
};

} // namespace bw
