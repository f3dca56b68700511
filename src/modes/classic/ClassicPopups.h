#pragma once

namespace bw {

class Engine;

// The templates of the classic game's popups (result, revive) and of its header's record celebration.
class ClassicPopups
{
public:
    static void Register(Engine& engine);
};

} // namespace bw
