#pragma once

#include <string>

namespace bw {

// Names a player picture.
struct AvatarData
{
    std::string ID;
};

} // namespace bw
