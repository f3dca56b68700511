/*
 * Repairs a generated set so that it has no gaps and is not three of one shape. Initialize turns
 * the configured identifiers into catalogue shapes, and Process then runs two steps that share
 * Replacement, the search for the first suitable candidate. The configuration passed to Initialize
 * is kept by pointer and must outlive this object.
 */
#include "generation/GeneratorsPostProcess.h"

#include "board/FieldState.h"
#include "engine/Log.h"
#include "services/ConfigJson.h"
#include "services/GameConfig.h"

#include <algorithm>
#include <stdexcept>

namespace bw {

namespace {

const FigureConfig* FindShape(const GameConfig& gameConfig, const PredefinedFigure& figure)
{
    const FigureConfig* shape = gameConfig.figuresConfig.GetByID(figure.id);
    if (shape == nullptr)
        Log::Error("GeneratorsPostProcess: there is no figure with id = {0}", figure.id);
    return shape;
}

} // namespace

void GeneratorsPostProcess::Initialize(GameConfig& gameConfig)
{
    m_gameConfig = &gameConfig;
    // Lets Initialize run again without listing the candidates twice.
    m_configs.clear();
    for (const PredefinedFigure& figure : m_figures)
    {
        if (const FigureConfig* shape = FindShape(gameConfig, figure))
            m_configs.push_back(shape);
    }
}

void GeneratorsPostProcess::Process(GeneratedFigures& figures, const FieldState& fieldState) const
{
    if (m_gameConfig == nullptr)
        throw std::logic_error("GeneratorsPostProcess is used before Initialize");
    // The order matters: three empty entries all get the same first fitting candidate, and the
    // second step then changes the middle one.
    FillEmptyEntries(figures, fieldState);
    ReplaceSecondOfThreeEqual(figures, fieldState);
}

void GeneratorsPostProcess::FillEmptyEntries(GeneratedFigures& figures, const FieldState& fieldState) const
{
    for (std::size_t i = 0; i < figures.size(); ++i)
    {
        if (figures[i] != nullptr)
            continue;
        figures[i] = Replacement(fieldState, nullptr);
        // The figure is still null, shown as -1, when no candidate fits and the catalogue lacks
        // the small cube too.
        Log::Warning("The generated set has no figure at index {0}; it gets figure {1}", i,
            figures[i] != nullptr ? figures[i]->ID : -1);
    }
}

void GeneratorsPostProcess::ReplaceSecondOfThreeEqual(GeneratedFigures& figures, const FieldState& fieldState) const
{
    // The result can still be three of one shape if no other candidate fits and the set consists
    // of small cubes.
    if (IsThreeOfOneShape(figures))
        figures[1] = Replacement(fieldState, figures.front());
}

const FigureConfig* GeneratorsPostProcess::Replacement(
    const FieldState& fieldState, const FigureConfig* excludedShape) const
{
    const auto fits = [&](const FigureConfig* candidate) {
        // Shapes are compared by ID, and a null excludedShape rules out nothing.
        return (excludedShape == nullptr || candidate->ID != excludedShape->ID) && fieldState.CanFitOnField(*candidate);
    };
    const auto found = std::find_if(m_configs.begin(), m_configs.end(), fits);
    return found != m_configs.end() ? *found : FindShape(*m_gameConfig, m_smallCube);
}

void from_json(const nlohmann::json& json, GeneratorsPostProcess& postProcess)
{
    ReadField(json, "m_figures", postProcess.m_figures);
    ReadField(json, "m_smallCube", postProcess.m_smallCube);
}

} // namespace bw
