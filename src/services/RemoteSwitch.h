#pragma once

namespace bw {

// Remote integer switches are on only when they hold 1; their "not set" default of -1, 0 and every other value
// count as off.
constexpr bool IsRemoteSwitchOn(int remoteValue)
{
    return remoteValue == 1;
}

} // namespace bw
