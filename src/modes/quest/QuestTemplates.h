#pragma once

namespace bw {

class Engine;

// The templates of the quest mode: its level panel, goal popup, result popup and their effects.
class QuestTemplates
{
public:
    static void Register(Engine& engine);
};

} // namespace bw
