/*
 * Gives the store fuzz targets two ways to judge a file on disk: parse it without throwing, or
 * search its folder for an exact copy of its bytes. Targets parse before opening a store, to learn
 * whether the file was usable, and search after the store has closed.
 */
#pragma once

#include "FuzzSupport.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace bw::fuzz {

// The bytes of a store file as found on disk: still in place, or kept aside as "<name>.corrupt-<stamp>".
inline bool KeptSomewhere(const std::filesystem::path& file, const std::string& bytes)
{
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 is a prefix test: for secure.json it admits
        // secure.json.corrupt-1 but not secure.key.
        if (name != file.filename().string() && name.rfind(file.filename().string() + ".corrupt-", 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content == bytes)
            return true;
    }
    return false;
}

inline std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // With exceptions turned off, malformed text comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

} // namespace bw::fuzz
