#pragma once

#include "engine/Ease.h"
#include "menu/TutorialStepState.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bw {

class FiguresConfig;

// The design data of the first-run tutorial: its steps in order and the pace of the hand demonstration.
struct TutorialConfig
{
    static constexpr const char* ASSET_FILE = "config/Tutorial.json";

    // How the hand shows a step's move: a rest at the tray, the move itself, a rest at the target.
    struct HandTimings
    {
        float delayBeforeMove = 0.4f;
        float moveTime = 2.0f;
        float delayAfterMove = 0.4f;
        // Progress of the move over normalised time.
        Ease moveSpeedCurve = Ease::InOutSine;
    };

    std::vector<TutorialStepState> steps;
    HandTimings hand;

    // The asset shipped under the application's assets folder. A file that cannot be read is logged and gives a
    // tutorial without steps, which the game skips.
    static TutorialConfig LoadAsset();
    static TutorialConfig ReadFile(const std::filesystem::path& file);

    // Why these steps cannot be played on a field of the given size, or none when they can. Every step's field
    // must fit the board and hold ordinary colours only, its figure must be in the catalogue and its targets
    // must be exactly that figure's cells at one position, on empty cells. The items a step adds must land on
    // cells that are empty once the previous step's figure lies on its targets and the full lines are cleared.
    std::optional<std::string> FindProblem(const FiguresConfig& figures, int sizeX, int sizeY) const;
};

// Read from {"steps": [...], "delayBeforeMove": 0.4, "moveTime": 2, "delayAfterMove": 0.4, "moveSpeedCurve": 9},
// the curve by its Ease number.
void from_json(const nlohmann::json& json, TutorialConfig& config);

} // namespace bw
