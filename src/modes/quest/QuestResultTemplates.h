#pragma once

namespace bw {

class Engine;

// The templates of the quest result popup: the popup itself and its confetti.
class QuestResultTemplates
{
public:
    static constexpr const char* CONFETTI_PATH = "Effects/QuestResultConfetti";

    static void Register(Engine& engine);
};

} // namespace bw
