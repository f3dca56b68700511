/*
 * Looks for the node's text component once, on waking, and logs its absence there; later refreshes
 * without one do nothing and stay silent.
 */
#include "services/LocalizedUIText.h"

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace bw {

void LocalizedUIText::Awake()
{
    AbstractLocalizedText::Awake();
    m_text = GetNode().GetComponent<Text>();
    if (m_text == nullptr)
        Log::Error("LocalizedUIText on {0} has no text to show", GetNode().Name());
}

void LocalizedUIText::RefreshView()
{
    if (m_text != nullptr)
        m_text->Value = TranslatedText();
}

} // namespace bw
