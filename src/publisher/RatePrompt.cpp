/*
 * Counts requests for the rating prompt and answers true exactly when the count makes it due. The
 * constructor restores count and flag through Load, and Request writes both back through Save;
 * with an empty path neither touches the disk.
 */
#include "publisher/RatePrompt.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace bw {

namespace {

using Json = nlohmann::json;

constexpr const char* REQUESTS_FIELD = "requests";
constexpr const char* SHOWN_FIELD = "shown";

bool IsValidState(const Json& state)
{
    // Both keys must be known to exist before the reads below, because operator[] on a const
    // object may not be used with a missing key.
    if (!state.is_object() || !state.contains(REQUESTS_FIELD) || !state.contains(SHOWN_FIELD))
        return false;
    const Json& requests = state[REQUESTS_FIELD];
    return requests.is_number_integer() && requests.get<long long>() >= 0 && state[SHOWN_FIELD].is_boolean();
}

} // namespace

RatePrompt::RatePrompt(const std::filesystem::path& folder)
    : m_file(folder.empty() ? std::filesystem::path() : folder / FILE_NAME)
{
    if (!m_file.empty())
        Load();
}

bool RatePrompt::Request()
{
    // Once shown, requests are neither counted nor saved. Before that, the calls return false,
    // false, true.
    if (m_shown)
        return false;
    ++m_requests;
    m_shown = m_requests >= DUE_AT_REQUEST;
    Save();
    return m_shown;
}

void RatePrompt::Load()
{
    AtomicFile::RemoveStaleTemporaries(m_file);
    const std::optional<std::string> text = AtomicFile::Read(m_file);
    if (!text)
        return;
    // With exceptions off, broken text gives a discarded value, which is no object and so fails
    // IsValidState.
    const Json state = Json::parse(*text, nullptr, false);
    if (!IsValidState(state))
    {
        Log::Error("Rate prompt state {0} is unreadable; the prompt rule starts afresh", m_file.string());
        AtomicFile::KeepAside(m_file, "unreadable rate prompt state");
        return;
    }
    // A stored count of 50 becomes 3, which fits an int and still makes the next request due if
    // nothing was shown.
    m_requests = static_cast<int>(std::min<long long>(state[REQUESTS_FIELD].get<long long>(), DUE_AT_REQUEST));
    m_shown = state[SHOWN_FIELD].get<bool>();
}

void RatePrompt::Save() const
{
    if (m_file.empty())
        return;
    const Json state = {{REQUESTS_FIELD, m_requests}, {SHOWN_FIELD, m_shown}};
    AtomicFile::Write(m_file, state.dump());
}

} // namespace bw
