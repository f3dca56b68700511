#pragma once

#include <string>

namespace bw {

enum class SystemLanguage : int
{
    English = 0,
};

// The settings the game hands to the publisher SDK when it starts it. Member names are the SDK's own.
struct VormelConfig
{
    // Seven lowercase letters, given by the publisher for this application.
    std::string appKey;
    bool attributionConfigUpdate = false;
    // The game shows and hides its banner itself, around its game panels.
    bool disableAutoBanner = false;
    SystemLanguage overrideSystemLanguage = SystemLanguage::English;
    // -1 lets the SDK choose the analytics segment.
    int overrideAnalyticSegment = -1;
};

} // namespace bw
