#pragma once

#include <cstdint>

namespace bw {

// The goal of a quest level. The values are authored in the level content and must not change.
enum class QuestLevelType : std::int32_t
{
    // Reach the level's target score.
    Score = 0,
    // Collect the listed number of gems of each listed kind.
    Gems = 1,
};

} // namespace bw
