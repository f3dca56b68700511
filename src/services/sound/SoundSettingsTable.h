#pragma once

#include "services/sound/SoundSettings.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// A list of sounds looked up by name. The lookup is built on first use, in list order, so a later entry with
// the same name replaces an earlier one.
class SoundSettingsTable
{
public:
    SoundSettingsTable() = default;
    explicit SoundSettingsTable(std::vector<SoundSettings> settings) : m_settings(std::move(settings)) {}

    const std::vector<SoundSettings>& Settings() const { return m_settings; }
    // None for a name the list does not hold.
    const SoundSettings* Find(std::string_view name) const;

private:
    std::vector<SoundSettings> m_settings;
    mutable std::map<std::string, std::size_t, std::less<>> m_indexByName;
    mutable bool m_mapped = false;
};

} // namespace bw
