/*
 * Writes the translation into the node's text component, which is kept once found; until then each
 * refresh searches again and logs an error.
 */
#include "services/LocalizedRichText.h"

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace bw {

void LocalizedRichText::RefreshView()
{
    if (m_text == nullptr)
        m_text = GetNode().GetComponent<Text>();
    if (m_text == nullptr)
    {
        Log::Error("LocalizedRichText on {0} has no text to show", GetNode().Name());
        return;
    }
    m_text->Value = TranslatedText();
}

} // namespace bw
