// The mode save record, read from any text: straight through the parser, then through the loading path of the
// preference store, which must keep an unreadable text aside and start a new record.
#include "FuzzSupport.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "persistence/SaveData.h"
#include "persistence/UnreadableText.h"
#include "platform/headless/HeadlessApp.h"

#include <optional>

namespace {

constexpr const char* KEY = "QuestModeSaveData";

// A rejected text becomes an empty optional, so the caller can compare outcomes. Only
// std::exception counts as a rejection; anything else thrown escapes and ends the run.
std::optional<bw::SaveData> Parse(const std::string& text)
{
    try
    {
        return bw::SaveData::FromJson(KEY, text);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bw::HeadlessApp s_app;
    const std::string text = bw::fuzz::AsText(data, size);
    bw::LogCapture capture;

    const std::optional<bw::SaveData> parsed = Parse(text);
    if (parsed)
    {
        // The comparison is between two written forms, not with the input, which may differ in
        // spacing or key order and still be valid.
        const std::string stored = parsed->ToJson();
        const std::optional<bw::SaveData> again = Parse(stored);
        BW_FUZZ_CHECK(again && again->ToJson() == stored, "a stored record reads back as itself");
        BW_FUZZ_CHECK(parsed->Path() == KEY, "a record belongs to the key it was read from");
    }

    bw::PreferenceStore& preferences = s_app.GetEngine().Preferences();
    // The app outlives each input, so its preferences are emptied first. Otherwise a text kept
    // aside for an earlier input could still be there when this one is checked.
    preferences.DeleteAll();
    preferences.SetString(KEY, text);
    // The text is read back because the checks on the kept copy make sense only if the store holds
    // exactly these bytes.
    const bool accepted = !text.empty() && preferences.GetString(KEY) == text;
    const bw::SaveData loaded = bw::SaveData::Load(KEY);
    BW_FUZZ_CHECK(parsed.has_value() || loaded.IsClear(), "an unreadable record gives a new one");
    if (accepted && !parsed)
    {
        BW_FUZZ_CHECK(preferences.GetString(std::string(KEY) + std::string(bw::UNREADABLE_SUFFIX)) == text,
            "an unreadable record is kept aside");
        BW_FUZZ_CHECK(bw::fuzz::LoggedError(capture), "an unreadable record is logged");
    }
    return 0;
}
