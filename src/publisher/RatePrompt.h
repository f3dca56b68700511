#pragma once

#include <filesystem>

namespace bw {

// The stand-in's rule for the store rating prompt: due once, at the third request (the game asks every time
// its main menu shows). The state lives in a file of its own, so a prompt once shown stays shown.
class RatePrompt
{
public:
    static constexpr const char* FILE_NAME = "vormel_rate_prompt.json";
    static constexpr int DUE_AT_REQUEST = 3;

    // With an empty folder the state is kept in memory only. A file that cannot be understood is kept aside
    // and the rule starts afresh.
    explicit RatePrompt(const std::filesystem::path& folder);

    // True when the prompt is due now; from then on it counts as shown.
    bool Request();
    bool WasShown() const { return m_shown; }

private:
    void Load();
    void Save() const;

    std::filesystem::path m_file;
    int m_requests = 0;
    bool m_shown = false;
};

} // namespace bw
