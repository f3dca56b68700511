/*
 * Maps a flow number to a new flow that the caller owns, falling back to a working flow instead of
 * returning null.
 */
#include "generation/GenerationFlowFactory.h"

#include "engine/Log.h"
#include "generation/EndlessModeGenerationFlow.h"
#include "generation/OldEndlessModeGenerationFlow.h"

namespace bw {

std::unique_ptr<IGenerationFlow> GenerationFlowFactory::Create(int flowType, UserData& userData, SaveData& saveData,
    GameConfig& gameConfig, const DifficultyPreset* difficultyPreset)
{
    if (flowType == ADAPTIVE_FLOW)
        return std::make_unique<EndlessModeGenerationFlow>(userData, saveData, gameConfig);
    if (flowType != OLDER_FLOW)
        Log::Error("flow type {0} not implemented!", flowType);
    // Only this flow takes the difficulty preset; the adaptive one is made without it.
    return std::make_unique<OldEndlessModeGenerationFlow>(saveData, gameConfig, difficultyPreset);
}

} // namespace bw
