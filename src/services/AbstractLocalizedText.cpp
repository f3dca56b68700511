/*
 * Holds the key and arguments of a text and decides when the subclass redraws it. A static text
 * takes its key in Awake, a dynamic one in Set, and both are redrawn on enabling.
 */
#include "services/AbstractLocalizedText.h"

#include "engine/Log.h"
#include "engine/Node.h"

namespace bw {

AbstractLocalizedText::AbstractLocalizedText(LocalizedTextType type, std::string staticKey)
    : m_type(type)
    , m_staticKey(std::move(staticKey))
{
}

void AbstractLocalizedText::Set(std::string key, TextArguments args)
{
    if (m_type == LocalizedTextType::Static)
    {
        Log::Error("The key of the static text on {0} cannot be changed (it stays {1}, {2} refused)",
            GetNode().Name(), m_key, key);
        return;
    }
    m_key = std::move(key);
    m_args = std::move(args);
    RefreshView();
}

void AbstractLocalizedText::Awake()
{
    if (m_type == LocalizedTextType::Static)
        m_key = m_staticKey;
}

void AbstractLocalizedText::OnEnable()
{
    // A dynamic text has no key before its first Set, so there is nothing to translate.
    if (!m_key.empty())
        RefreshView();
}

} // namespace bw
