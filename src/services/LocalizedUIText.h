#pragma once

#include "services/AbstractLocalizedText.h"

namespace bw {

class Text;

// Shows a localised text on the text component of its node, which must be added before this one.
class LocalizedUIText : public AbstractLocalizedText
{
public:
    using AbstractLocalizedText::AbstractLocalizedText;

    void RefreshView() override;

protected:
    void Awake() override;

private:
    Text* m_text = nullptr;
};

} // namespace bw
