#pragma once

#include <string>

namespace bw {

class Engine;

// The templates of the classic game: its panel, the score, combo and banner effects and the line-clear bursts
// of the seven colours, and through ClassicPopups its popups.
class ClassicTemplates
{
public:
    static constexpr const char* PANEL_PATH = "UI/Panels/EndlessModePanel";
    static constexpr const char* PERFECT_GOOD = "Effects/PerfectGood";
    static constexpr const char* PERFECT_GREAT = "Effects/PerfectGreat";
    static constexpr const char* PERFECT_AMAZING = "Effects/PerfectAmazing";
    static constexpr const char* CLEAR_FIELD_PERFECT = "Effects/ClearFieldPerfect";

    // The burst along a cleared line of an ordinary colour, named by the colour's number: "Effects/LineClear3".
    static std::string LineClearPath(int rectType);

    static void Register(Engine& engine);
};

} // namespace bw
