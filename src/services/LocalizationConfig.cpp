/*
 * Finds texts by key through an index that is built on the first lookup and dropped when the table
 * is read from JSON again.
 */
#include "services/LocalizationConfig.h"

#include "engine/Log.h"
#include "services/ConfigJson.h"

namespace bw {

const LocalizationConfig::Item* LocalizationConfig::Get(std::string_view key) const
{
    if (!m_itemsDictBuilt)
        BuildItemsDict();
    const auto found = m_itemsDict.find(key);
    if (found == m_itemsDict.end())
    {
        Log::Error("[LocalizationConfig]. Key {0} is missed!", key);
        return nullptr;
    }
    return &m_items[found->second];
}

void LocalizationConfig::BuildItemsDict() const
{
    m_itemsDictBuilt = true;
    for (std::size_t i = 0; i < m_items.size(); ++i)
    {
        // emplace leaves an existing entry alone: with one key at positions 0 and 3, the index
        // keeps 0 and position 3 is logged.
        if (!m_itemsDict.emplace(m_items[i].key, i).second)
            Log::Error("[LocalizationConfig]. Duplicated key {0}!", m_items[i].key);
    }
}

void from_json(const nlohmann::json& json, LocalizationConfig::Item& item)
{
    ReadField(json, "key", item.key);
    ReadField(json, "value", item.value);
}

void from_json(const nlohmann::json& json, LocalizationConfig& config)
{
    ReadField(json, "m_items", config.m_items);
    // The old positions may lie past the end of the new items, so the index goes with them.
    config.m_itemsDict.clear();
    config.m_itemsDictBuilt = false;
}

} // namespace bw
