#pragma once

#include "SimOptions.h"
#include "SimRecords.h"

#include <functional>
#include <string>

namespace bw::sim {

// Plays every career of the options on options.threads worker processes and hands each finished game to onGame as
// it arrives. Workers are processes rather than threads because the engine's random generator, clock and stores
// are shared by the whole process. False, with the reason, when a worker could not play its games.
bool RunWorkers(const SimOptions& options, const std::function<void(GameRecord)>& onGame, std::string& failure);

} // namespace bw::sim
