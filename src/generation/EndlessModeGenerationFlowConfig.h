#pragma once

#include "generation/BaseGenerator.h"
#include "generation/GeneratorsPostProcess.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace bw {

class GameConfig;

// The tables and generators of the adaptive classic generation flow.
class EndlessModeGenerationFlowConfig
{
public:
    // A forced-puzzle timer: the next puzzle falls due between min and max seconds later.
    struct TimerData
    {
        int min = 100;
        int max = 180;
    };

    // Which floor group applies at which score, for one capacity way.
    struct Way1SelectorConfig
    {
        struct Item
        {
            // A score ratio in eighteenths of the best score.
            float value = 0.0f;
            // A 1-based group number.
            int algorithm = 0;
        };

        std::string id;
        std::vector<Item> items;
    };

    // Groups of field-weight floors and their generator pairs, for one capacity way.
    struct FloorConfig
    {
        struct Pair
        {
            int maxRandomValue = 100;
            // A generator code.
            int value = 0;
        };
        struct Item
        {
            int fieldWeight = 0;
            std::vector<Pair> pairs;
        };
        struct ItemsGroup
        {
            std::vector<Item> items;
        };

        std::string id;
        std::vector<ItemsGroup> groups;
    };

    struct Data
    {
        std::vector<int> scoreLimits;
        std::vector<Way1SelectorConfig> way1SelectorConfigs;
        std::vector<FloorConfig> floorConfigs;
        std::vector<TimerData> forcePuzzleTimers;
    };

    std::vector<std::unique_ptr<BaseGenerator>> generators;
    GeneratorsPostProcess postProcess;

    // Run once when the configuration starts: every generator in list order, then the post-processing.
    void Initialize(GameConfig& gameConfig);
    const Data& CurrentData() const { return m_data; }

    // The first generator of the list that is exactly of class T; none when there is none.
    template <class T>
    T* Get() const
    {
        for (const auto& generator : generators)
        {
            if (generator == nullptr)
                continue;
            const auto& held = *generator;
            if (typeid(held) == typeid(T))
                return static_cast<T*>(generator.get());
        }
        return nullptr;
    }

    // Read from {"m_data": {...}, "postProcess": {...}}.
    friend void from_json(const nlohmann::json& json, EndlessModeGenerationFlowConfig& config);

private:
    Data m_data;
};

} // namespace bw
