// The user record, read from any text: straight through the parser and its flat form, and through the
// tamper-resistant store with a valid MAC (the record loads or gives way to the copy, and nothing stored is lost).
#include "FuzzSupport.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "persistence/UnreadableText.h"
#include "persistence/UserData.h"
#include "persistence/UserDataParser.h"
#include "platform/headless/HeadlessApp.h"
#include "services/GameConfig.h"

#include <memory>

namespace {

std::unique_ptr<bw::UserData> Parse(const std::string& text)
{
    try
    {
        return bw::UserData::FromJson(text);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

// The flat form with every entry holding the text: each property reads it or logs and keeps its value.
void ReadFlatForm(const std::string& text)
{
    const bw::UserDataParser parser;
    bw::UserDataParser::FlatForm dict;
    const bw::UserData blank;
    for (const auto& [collection, entries] : parser.ToDict(blank))
        for (const auto& [key, value] : entries)
            dict[collection][key] = text;
    bw::UserData record;
    parser.FromDict(record, dict);
    const bw::UserDataParser::FlatForm written = parser.ToDict(record);
    bw::UserData again;
    parser.FromDict(again, written);
    BW_FUZZ_CHECK(parser.ToDict(again) == written, "the flat form reads back as itself");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bw::HeadlessApp s_app;
    static const bw::GameConfig s_config;
    const std::string text = bw::fuzz::AsText(data, size);
    bw::LogCapture capture;

    const std::unique_ptr<bw::UserData> parsed = Parse(text);
    if (parsed)
    {
        const std::string stored = parsed->ToJson();
        const std::unique_ptr<bw::UserData> again = Parse(stored);
        BW_FUZZ_CHECK(again && again->ToJson() == stored, "a stored record reads back as itself");
        (void)parsed->GetTotalMaxQuestLevel();
        (void)parsed->CurrentQuestExpireTime();
    }
    ReadFlatForm(text);

    // The record as the store file holds it, signed with the installation's key, and a readable copy beside it.
    const bw::fuzz::ScratchFolder& folder = bw::fuzz::Scratch();
    folder.Empty();
    const std::filesystem::path storeFile = folder.Path() / "secure.json";
    const std::filesystem::path keyFile = folder.Path() / "secure.key";
    const std::string copy = bw::UserData().ToJson();
    bool accepted = false;
    {
        bw::SecureStore writer(storeFile, keyFile);
        writer.SetString(bw::UserData::KEY, text);
        accepted = !text.empty() && writer.GetString(bw::UserData::KEY) == text;
    }
    bw::SecureStore secure(storeFile, keyFile);
    bw::PreferenceStore preferences;
    preferences.SetString(bw::UserData::COPY_KEY, copy);
    bw::Engine& engine = s_app.GetEngine();
    engine.SetStores(&preferences, &secure);
    const std::unique_ptr<bw::UserData> loaded = bw::UserData::Load(s_config);
    BW_FUZZ_CHECK(loaded != nullptr, "loading always gives a record");
    if (accepted && !parsed)
    {
        BW_FUZZ_CHECK(secure.GetString(std::string(bw::UserData::KEY) + std::string(bw::UNREADABLE_SUFFIX)) == text,
            "an unreadable record is kept aside");
        BW_FUZZ_CHECK(loaded->ToJson() == copy, "an unreadable record gives way to the copy");
        BW_FUZZ_CHECK(bw::fuzz::LoggedError(capture), "an unreadable record is logged");
    }
    if (accepted && parsed)
        BW_FUZZ_CHECK(loaded->ToJson() == parsed->ToJson(), "a readable record loads as read");
    engine.SetStores(nullptr, nullptr);
    return 0;
}
