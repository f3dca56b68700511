#pragma once

namespace bw {

class Engine;

// The templates of the service popups: settings and rating.
class ServiceTemplates
{
public:
    static void Register(Engine& engine);
};

} // namespace bw
