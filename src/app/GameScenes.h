#pragma once

namespace bw {

class Engine;
class GameConfig;

// Registers the game's scenes and the templates of the application frame with the engine.
//   "LoadingScene": the loading screen, the service registry (holding the configuration) and the loading manager;
//   "GameScene": the launcher, the panel manager with its roots and dimming layer, over the shared background;
//   "RelaunchScene": empty.
class GameScenes
{
public:
    static constexpr int PROGRESS_SEGMENTS = 12;

    static void Register(Engine& engine, GameConfig& config);
};

} // namespace bw
