#pragma once

#include "engine/Component.h"

#include <string>
#include <string_view>

namespace bw {

class GameConfig;

// Looks texts up by key: in the publisher's remote catalogue first when the operator enables remote texts,
// otherwise in the shipped table. It sits on the service registry's node, so it lasts exactly as long as the
// registry that binds it.
class LocalizationManager : public Component
{
public:
    explicit LocalizationManager(GameConfig& gameConfig) : m_gameConfig(&gameConfig) {}

    // The text of the key; empty (after an error line) when neither source has it.
    std::string Translate(std::string_view key) const;

private:
    GameConfig* m_gameConfig;
};

} // namespace bw
