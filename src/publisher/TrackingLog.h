#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>

namespace bw {

// Records every tracking call as one compact JSON line, {"time": local ISO-8601 time, "operation": name,
// "args": [...]}, appended to a file. Each line goes to the file in a single append, so the file only ever holds
// whole lines. A failed write drops the call and logs one error until writing works again; the game goes on.
class TrackingLog
{
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // With an empty folder nothing is written.
    explicit TrackingLog(const std::filesystem::path& folder);

    void Append(std::string_view operation, nlohmann::ordered_json arguments);

private:
    std::filesystem::path m_file;
    bool m_failing = false;
};

} // namespace bw
