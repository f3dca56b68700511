#pragma once

#include "generation/IGenerationFlow.h"

#include <memory>

namespace bw {

class GameConfig;
class SaveData;
class UserData;
struct DifficultyPreset;

// Makes the classic game's generation flow.
class GenerationFlowFactory
{
public:
    static constexpr int OLDER_FLOW = 0;
    static constexpr int ADAPTIVE_FLOW = 1;

    // The adaptive flow for flowType 1, the older flow for 0; any other value logs "flow type {0} not implemented!"
    // and gives the older flow. The classic game passes the remote endlessModeFlowType and the preset it chose.
    static std::unique_ptr<IGenerationFlow> Create(int flowType, UserData& userData, SaveData& saveData,
        GameConfig& gameConfig, const DifficultyPreset* difficultyPreset);
};

} // namespace bw
