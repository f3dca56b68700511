#pragma once

#include <filesystem>
#include <string>

namespace bw {

// What the running classic game shows, as one JSON object, so that a tool can compare a resumed game with the
// records it was resumed from: {"panel":"EndlessModePanel","field":[..],"tray":[{"id":..,"color":..},..],
// "score":N,"scoreText":"N","bestText":"B"}. The field lists the kind of each slot's item row by row (-1 for an empty slot),
// the tray one entry per position (-1 for an empty one). With no classic game on screen: {"panel":"none"}.
namespace StateDump {

inline constexpr const char* ENVIRONMENT_VARIABLE = "BLOCKWISE_STATE_DUMP";

std::string Describe();

// Writes Describe() to the file named by BLOCKWISE_STATE_DUMP when it is set; logs a failure.
void WriteIfRequested();

} // namespace StateDump

} // namespace bw
