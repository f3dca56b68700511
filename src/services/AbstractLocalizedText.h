#pragma once

#include "engine/Component.h"
#include "services/StringExtensions.h"

#include <string>

namespace bw {

enum class LocalizedTextType : int
{
    // Keeps the key it was made with.
    Static = 0,
    // Filled from code with a key and arguments.
    Dynamic = 1,
};

// The base of the components that show a localised text on their node. The text is refreshed at once when code
// sets it and again every time the component is enabled, so it follows a change of remote texts.
class AbstractLocalizedText : public Component
{
public:
    // A static text shows staticKey; a dynamic one shows nothing until Set.
    explicit AbstractLocalizedText(LocalizedTextType type, std::string staticKey = "");

    // Dynamic texts only: a static text logs an error and keeps its key.
    void Set(std::string key, TextArguments args = {});

    LocalizedTextType Type() const { return m_type; }
    const std::string& Key() const { return m_key; }

    virtual void RefreshView() = 0;

protected:
    void Awake() override;
    void OnEnable() override;

    std::string TranslatedText() const { return StringExtensions::Translate(m_key, m_args); }

private:
    LocalizedTextType m_type;
    std::string m_staticKey;
    std::string m_key;
    TextArguments m_args;
};

} // namespace bw
