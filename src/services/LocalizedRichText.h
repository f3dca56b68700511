#pragma once

#include "services/AbstractLocalizedText.h"

namespace bw {

class Text;

// Shows a localised text on the text component of its node, looked for at the first refresh, so the text may
// be added after this component (styled texts are often set up last).
class LocalizedRichText : public AbstractLocalizedText
{
public:
    using AbstractLocalizedText::AbstractLocalizedText;

    void RefreshView() override;

private:
    Text* m_text = nullptr;
};

} // namespace bw
