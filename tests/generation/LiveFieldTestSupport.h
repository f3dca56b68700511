#pragma once

#include "board/FieldState.h"
#include "board/FieldTestSupport.h"
#include "services/ConfigJson.h"
#include "services/GameConfig.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace bw::testing {

// Shipped catalogue identifiers the generator tests name.
constexpr int CELL = 5;
constexpr int DOMINO_H = 2;
constexpr int DOMINO_V = 3;
constexpr int SQUARE = 4;
constexpr int LINE3_H = 6;
constexpr int LINE3_V = 8;
constexpr int LINE4_V = 10;
constexpr int LINE5_H = 16;

inline nlohmann::json ShippedConfigJson(const std::string& file)
{
    std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "config"
        / file);
    return nlohmann::json::parse(in);
}

inline nlohmann::json FigureList(const std::vector<int>& ids)
{
    nlohmann::json list = nlohmann::json::array();
    for (const int id : ids)
        list.push_back({{"id", id}});
    return list;
}

inline std::vector<WeightsGroup> Weights(const nlohmann::json& groups)
{
    return ReadValue<std::vector<WeightsGroup>>(groups);
}

// The shipped shapes with the best-fit candidates given; other assets keep their defaults until a test reads them.
inline std::unique_ptr<GameConfig> ConfigWithBestFitList(const std::vector<int>& bestFitIds)
{
    auto config = std::make_unique<GameConfig>();
    nlohmann::json figures = ShippedConfigJson("FiguresConfig.json");
    figures["m_findBestFigureList"] = FigureList(bestFitIds);
    ReadValue(figures, config->figuresConfig);
    return config;
}

inline std::vector<int> Ids(const std::vector<const FigureConfig*>& figures)
{
    std::vector<int> ids;
    for (const FigureConfig* figure : figures)
        ids.push_back(figure == nullptr ? -1 : figure->ID);
    return ids;
}

// A live field drawn row by row from the top, '#' for an occupied cell.
class DrawnField : public FieldFixture
{
public:
    explicit DrawnField(const std::vector<std::string>& rows)
        : FieldFixture(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()))
    {
        for (int y = 0; y < field.SizeY(); ++y)
            for (int x = 0; x < field.SizeX(); ++x)
                if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                    Put(x, y, RectType::OrdinaryBlue);
    }

    // The masks of the field as it stands.
    FieldState Copy() const
    {
        FieldState state(field.SizeX(), field.SizeY());
        state.CopyFrom(field);
        return state;
    }
};

} // namespace bw::testing
