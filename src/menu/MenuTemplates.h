#pragma once

namespace bw {

class Engine;

// The templates of the main menu: the menu panel with its tabs, the quest map and the menu's popups.
class MenuTemplates
{
public:
    static void Register(Engine& engine);
};

} // namespace bw
