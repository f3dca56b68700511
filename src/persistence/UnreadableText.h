#pragma once

#include "engine/Log.h"

#include <string>
#include <string_view>

namespace bw {

inline constexpr std::string_view UNREADABLE_SUFFIX = "_Unreadable";

// A stored record that cannot be read is about to be replaced; its text is kept beside it in the same store
// first, so a fault in reading never costs the player the data.
template <class Store>
void KeepUnreadableText(Store& store, std::string_view key, std::string_view text, std::string_view reason)
{
    const std::string backupKey = std::string(key) + std::string(UNREADABLE_SUFFIX);
    store.SetString(backupKey, text);
    Log::Error("Stored {0} cannot be read ({1}); its text is kept under {2}", key, reason, backupKey);
}

} // namespace bw
