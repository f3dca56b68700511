/*
 * Finds a sound by name through an index built by the first lookup; the pointer returned refers to
 * the table's own list.
 */
#include "services/sound/SoundSettingsTable.h"

namespace bw {

const SoundSettings* SoundSettingsTable::Find(std::string_view name) const
{
    if (!m_mapped)
    {
        // Storing positions, not pointers, keeps the index valid when the table is copied.
        for (std::size_t i = 0; i < m_settings.size(); ++i)
            m_indexByName[m_settings[i].name] = i;
        m_mapped = true;
    }
    const auto found = m_indexByName.find(name);
    return found != m_indexByName.end() ? &m_settings[found->second] : nullptr;
}

} // namespace bw
