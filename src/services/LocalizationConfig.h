#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace bw {

// The texts shipped with the game, by key.
class LocalizationConfig
{
public:
    struct Item
    {
        std::string key;
        std::string value;
    };

    // Read from {"m_items": [{"key": "...", "value": "..."}, ...]}.
    friend void from_json(const nlohmann::json& json, LocalizationConfig& config);

private:
    std::vector<Item> m_items;
};

void from_json(const nlohmann::json& json, LocalizationConfig::Item& item);

} // namespace bw
