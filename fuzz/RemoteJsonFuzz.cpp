// The remote JSON overrides: the first byte picks the table, the rest is the remote text. A text that cannot be
// read leaves the asset value in force with the two error lines; one that reads is then put to use the way the
// game uses it (figure draws, scoring, revive thresholds, difficulty memory).
#include "FuzzSupport.h"

#include "board/TurnScoring.h"
#include "generation/DifficultyProgressConfig.h"
#include "generation/RandomFigureGenerator.h"
#include "modes/classic/ReviveConfig.h"
#include "platform/headless/HeadlessApp.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"
#include "services/RemoteJsonOverride.h"

#include <array>
#include <memory>

namespace {

// The configuration is loaded once, on the first call, and every later call returns that same
// object, so the asset values handed out as references stay valid from one input to the next.
const bw::GameConfig& ShippedConfig()
{
    static const std::unique_ptr<bw::GameConfig> s_config = [] {
        bw::LogCapture quiet;
        return bw::ConfigLoader::Load(BLOCKWISE_ASSETS_DIR);
    }();
    BW_FUZZ_CHECK(s_config != nullptr, "the shipped configuration loads");
    return *s_config;
}

template <class T>
T Override(const std::string& text, const T& assetValue, const bw::LogCapture& capture)
{
    const T value = bw::ParseRemoteJson(text, assetValue);
    // A result equal to the asset value does not prove a rejection, because the remote text may
    // spell out that very value. The log line is therefore required only when an error was
    // captured as well.
    if (!text.empty() && value == assetValue && capture.Count(bw::LogLevel::Error) > 0)
        BW_FUZZ_CHECK(capture.Contains(bw::LogLevel::Error, "Error while deserializing json!"),
            "a rejected remote text is logged");
    return value;
}

// These are values on both sides of 100 and the two ends of int. The lowest int is written as a
// subtraction because 2'147'483'648 does not fit an int, and a wider element would stop std::array
// from deducing one element type.
constexpr std::array SCORES = {0, 1, 99, 100, 101, 5'000, 2'147'483'647, -2'147'483'647 - 1};

void UseWeights(const std::vector<bw::WeightsGroup>& weights)
{
    const bw::RandomFigureGenerator generator(ShippedConfig(), weights);
    for (const int score : SCORES)
        (void)generator.Get(score);
}

void UseFigureList(const std::vector<bw::PredefinedFigure>& figures)
{
    for (const bw::PredefinedFigure& figure : figures)
        (void)ShippedConfig().figuresConfig.GetByID(figure.id);
}

void UseEndlessScore(const bw::EndlessModeScoreConfig& table)
{
    bw::TurnCounters counters;
    for (int turn = 0; turn < 12; ++turn)
    {
        // CurrentTurn moves in steps of four, from 0 to 44, and one counters object serves all
        // twelve calls. The third argument is 0 on turns 2, 5, 8 and 11 and otherwise 8 * (turn %
        // 4), so turn 3 passes 24.
        counters.CurrentTurn = turn * 4;
        (void)bw::TurnScoring::ScoreClassicCollapse(table, counters, turn % 3 == 2 ? 0 : 8 * (turn % 4), turn % 5,
            turn % 2 == 0);
    }
}

void UseQuestScore(const bw::QuestModeScoreConfig& table)
{
    bw::TurnCounters counters;
    for (int turn = 0; turn < 12; ++turn)
    {
        counters.CurrentTurn = turn * 4;
        (void)bw::TurnScoring::ScoreQuestCollapse(table, counters, turn % 3 == 2 ? 0 : 8, turn % 6);
    }
}

void UsePercents(const std::vector<int>& percents)
{
    // The percents go through the JSON form of ReviveConfig, and one list fills both modes, so a
    // single remote text exercises both revive calculations.
    const nlohmann::json json = {{"m_endlessModeMinBestScore", 0}, {"m_endlessModeScorePercents", percents},
        {"m_questModeProgressPercents", percents}};
    const auto config = json.get<bw::ReviveConfig>();
    for (const int score : SCORES)
    {
        (void)config.EndlessModeAllowedRevives(score, 1'000, 1'000);
        (void)config.QuestModeAllowedRevives(static_cast<float>(score));
    }
}

void UseDifficulty(const std::string& text)
{
    // Initialize works on a copy, which keeps one input's difficulty text out of the shared
    // configuration.
    bw::DifficultyProgressConfig config = ShippedConfig().questDifficultyProgressConfig;
    config.Initialize(text);
    std::vector<int> memory;
    for (int result = 0; result < 40; ++result)
    {
        // The memory carries over from result to result. Results 0, 3, 6 and so on up to 39 are
        // recorded as false, and a preset is asked for after each one.
        config.RecordResult(memory, result % 3 != 0);
        (void)config.GetPreset(memory);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bw::HeadlessApp s_app;
    // Without a first byte there is no table to pick, and size - 1 would wrap around to a huge
    // length.
    if (size == 0)
        return 0;
    const std::string text = bw::fuzz::AsText(data + 1, size - 1);
    const bw::GameConfig& config = ShippedConfig();
    bw::LogCapture capture;
    // The remainder runs from 0 to 6. A first byte of 9 gives 2, the figure list, and 13 gives 6,
    // which falls to the default case.
    switch (data[0] % 7)
    {
    case 0:
        UseWeights(Override(text, config.figuresConfig.EndlessModeWeights(), capture));
        break;
    case 1:
        UseWeights(Override(text, config.figuresConfig.QuestModeWeights(), capture));
        break;
    case 2:
        UseFigureList(Override(text, config.figuresConfig.FindBestFigureList(), capture));
        break;
    case 3:
        UseEndlessScore(Override(text, config.scoreConfig.EndlessModeScoreConfig(), capture));
        break;
    case 4:
        UseQuestScore(Override(text, config.scoreConfig.QuestModeScoreConfig(), capture));
        break;
    case 5:
        UsePercents(Override(text, config.reviveConfig.EndlessModeScorePercents(), capture));
        break;
    default:
        // The difficulty text skips Override because Initialize takes the raw text itself.
        UseDifficulty(text);
        break;
    }
    return 0;
}
