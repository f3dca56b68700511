#pragma once

#include "publisher/VormelGameConfig.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace bw {

// Everything the remote configuration file delivers.
struct RemoteConfiguration
{
    VormelGameConfig GameConfig;
    // The remote text catalogue: key -> text.
    std::map<std::string, std::string, std::less<>> LocalizedMessages;
};

// Reads the remote configuration file: one JSON object whose members are the keys of VormelGameConfig, plus
// an optional member "localizedMessages", an object of key -> text. A value of the wrong type keeps the
// default of its key only; an unknown key is ignored; a file that cannot be read or is not a JSON object keeps
// every default. Each of these is logged.
class VormelGameConfigReader
{
public:
    static constexpr const char* LOCALIZED_MESSAGES_KEY = "localizedMessages";

    static RemoteConfiguration Read(const std::filesystem::path& file);
};

} // namespace bw
