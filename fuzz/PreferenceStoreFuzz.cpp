// The preference file as found on disk, any bytes; then both mode records and the user record's copy are read
// from it. A file that cannot be used is kept aside untouched and the store starts empty.
#include "StoreFileFuzz.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "platform/headless/HeadlessApp.h"
#include "services/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bw::HeadlessApp s_app;
    static const bw::GameConfig s_config;
    const std::string bytes = bw::fuzz::AsText(data, size);
    bw::LogCapture capture;

    const bw::fuzz::ScratchFolder& folder = bw::fuzz::Scratch();
    folder.Empty();
    const std::filesystem::path file = folder.Write("preferences.json", bytes);
    const std::optional<nlohmann::json> original = bw::fuzz::ReadJson(file);
    {
        bw::PreferenceStore preferences(file);
        bw::SecureStore secure;
        bw::Engine& engine = s_app.GetEngine();
        engine.SetStores(&preferences, &secure);
        (void)bw::SaveData::Load("EndlessModeSaveData");
        (void)bw::SaveData::Load("QuestModeSaveData");
        (void)preferences.GetInt("IsSoundEnabled", 1);
        (void)preferences.GetFloat("IsMusicEnabled", 1.0f);
        const std::unique_ptr<bw::UserData> loaded = bw::UserData::Load(s_config);
        BW_FUZZ_CHECK(loaded != nullptr, "loading always gives a record");
        engine.SetStores(nullptr, nullptr);
    }
    if (!original || !original->is_object())
        BW_FUZZ_CHECK(bw::fuzz::KeptSomewhere(file, bytes), "an unusable preference file is kept aside");
    return 0;
}
