#pragma once

#include "engine/Log.h"
#include "publisher/Vormel.h"
#include "publisher/VormelGameConfig.h"
#include "services/ConfigJson.h"

#include <optional>
#include <string>

namespace bw {

// A remote JSON text replaces the asset's value when it is set; an empty text means "not set", and a text that
// cannot be read is logged and leaves the asset's value in force.
template <class T>
T ParseRemoteJson(const std::string& remoteJson, const T& assetValue)
{
    if (remoteJson.empty())
        return assetValue;
    try
    {
        return ReadValue<T>(nlohmann::json::parse(remoteJson));
    }
    catch (const std::exception& error)
    {
        Log::Error("Error while deserializing json! See error text below");
        Log::Error("{0}", error.what());
        return assetValue;
    }
}

// An asset value that a remote JSON key may replace. The first read decides for the rest of the process, so a
// table in use never changes under a running game when the remote record is refreshed.
template <class T>
class RemoteJsonOverride
{
public:
    using RemoteKey = std::string VormelGameConfig::*;

    explicit RemoteJsonOverride(RemoteKey remoteKey) : m_remoteKey(remoteKey) {}

    const T& Resolve(const T& assetValue) const
    {
        if (!m_resolved)
            m_resolved = ParseRemoteJson(Vormel::gameConfig().*m_remoteKey, assetValue);
        return *m_resolved;
    }

private:
    RemoteKey m_remoteKey;
    mutable std::optional<T> m_resolved;
};

} // namespace bw
