/*
 * Turns the design data's JSON into the tables, generators and post-processing of the flow, then
 * gives these parts the game configuration. The from_json overloads follow the nesting of the
 * data, from the whole configuration down to a single weight pair, and each fills an object that
 * already holds its defaults. Reading has to come before Initialize, which walks the generators
 * that reading created.
 */
#include "generation/EndlessModeGenerationFlowConfig.h"

#include "generation/GeneratorFactory.h"
#include "services/ConfigJson.h"

namespace bw {

using FlowConfig = EndlessModeGenerationFlowConfig;

void from_json(const nlohmann::json& json, FlowConfig::TimerData& timer)
{
    ReadField(json, "min", timer.min);
    ReadField(json, "max", timer.max);
}

void from_json(const nlohmann::json& json, FlowConfig::Way1SelectorConfig::Item& item)
{
    ReadField(json, "value", item.value);
    ReadField(json, "algorithm", item.algorithm);
}

void from_json(const nlohmann::json& json, FlowConfig::Way1SelectorConfig& selector)
{
    ReadField(json, "id", selector.id);
    ReadField(json, "items", selector.items);
}

void from_json(const nlohmann::json& json, FlowConfig::FloorConfig::Pair& pair)
{
    ReadField(json, "maxRandomValue", pair.maxRandomValue);
    ReadField(json, "value", pair.value);
}

void from_json(const nlohmann::json& json, FlowConfig::FloorConfig::Item& item)
{
    ReadField(json, "fieldWeight", item.fieldWeight);
    ReadField(json, "pairs", item.pairs);
}

void from_json(const nlohmann::json& json, FlowConfig::FloorConfig::ItemsGroup& group)
{
    ReadField(json, "items", group.items);
}

void from_json(const nlohmann::json& json, FlowConfig::FloorConfig& floor)
{
    ReadField(json, "id", floor.id);
    ReadField(json, "groups", floor.groups);
}

void from_json(const nlohmann::json& json, FlowConfig::Data& data)
{
    ReadField(json, "scoreLimits", data.scoreLimits);
    ReadField(json, "way1SelectorConfigs", data.way1SelectorConfigs);
    ReadField(json, "floorConfigs", data.floorConfigs);
    ReadField(json, "forcePuzzleTimers", data.forcePuzzleTimers);
}

void EndlessModeGenerationFlowConfig::Initialize(GameConfig& gameConfig)
{
    // Entries are used without a null test, so the list must hold real generators, as the
    // factory's list does.
    for (const auto& generator : generators)
        generator->Initialize(gameConfig);
    // Process of the post-processing throws until this call has been made.
    postProcess.Initialize(gameConfig);
}

void from_json(const nlohmann::json& json, EndlessModeGenerationFlowConfig& config)
{
    ReadField(json, "m_data", config.m_data);
    // The elements are of different classes, so the factory reads the list as a whole: each entry
    // names its class, and fallbacks can be linked only once all entries exist.
    ReadFieldWith(json, "generators", config.generators, &GeneratorFactory::CreateAll);
    ReadField(json, "postProcess", config.postProcess);
}

} // namespace bw
