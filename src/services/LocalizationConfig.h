#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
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

    // None for a key the table does not hold (after an error line). The lookup table is built on the first
    // call; of two items with the same key the first one wins.
    const Item* Get(std::string_view key) const;

    const std::vector<Item>& Items() const { return m_items; }

    // Read from {"m_items": [{"key": "...", "value": "..."}, ...]}.
    friend void from_json(const nlohmann::json& json, LocalizationConfig& config);

private:
    void BuildItemsDict() const;

    std::vector<Item> m_items;
    // Key to index in m_items, so that copies of the table stay sound.
    mutable std::map<std::string, std::size_t, std::less<>> m_itemsDict;
    mutable bool m_itemsDictBuilt = false;
};

void from_json(const nlohmann::json& json, LocalizationConfig::Item& item);

} // namespace bw
