#pragma once

namespace bw {

class Engine;

// A small interactive scene that shows the engine at work until the real start-up replaces it: blocks to drag
// that fly home when let go, a button, a counter label and a pulsing title driven by a sequence.
class Sandbox
{
public:
    static constexpr const char* SCENE_NAME = "Sandbox";
    static void Show(Engine& engine);
};

} // namespace bw
