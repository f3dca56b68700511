// The tamper-resistant store file as found on disk, any bytes, under a valid installation key; then the user
// record is loaded from it. A file that cannot be used is kept aside untouched; an entry that fails its MAC
// reads as missing and stays in the file until its key is set again.
#include "StoreFileFuzz.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "persistence/UserData.h"
#include "platform/headless/HeadlessApp.h"
#include "services/GameConfig.h"

namespace {

// The installation key the seed corpus was signed with.
constexpr const char* KEY_HEX = "664f0e5d68b9f8c0665ad7698709e5d3c6f7da98a3a1c3f61a2d15cff086f98c\n";

std::optional<nlohmann::json> EntriesOf(const std::optional<nlohmann::json>& root)
{
    if (!root || !root->is_object() || root->value("format", nlohmann::json()) != 1 || !root->contains("entries")
        || !(*root)["entries"].is_object())
        return std::nullopt;
    return (*root)["entries"];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bw::HeadlessApp s_app;
    static const bw::GameConfig s_config;
    const std::string bytes = bw::fuzz::AsText(data, size);
    bw::LogCapture capture;

    const bw::fuzz::ScratchFolder& folder = bw::fuzz::Scratch();
    folder.Empty();
    const std::filesystem::path storeFile = folder.Write("secure.json", bytes);
    const std::filesystem::path keyFile = folder.Write("secure.key", KEY_HEX);
    const std::optional<nlohmann::json> original = EntriesOf(bw::fuzz::ReadJson(storeFile));
    {
        bw::SecureStore secure(storeFile, keyFile);
        bw::PreferenceStore preferences;
        bw::Engine& engine = s_app.GetEngine();
        engine.SetStores(&preferences, &secure);
        const std::unique_ptr<bw::UserData> loaded = bw::UserData::Load(s_config);
        BW_FUZZ_CHECK(loaded != nullptr, "loading always gives a record");
        BW_FUZZ_CHECK(secure.HasKey(bw::UserData::KEY), "the loaded record is stored");
        engine.SetStores(nullptr, nullptr);
    }

    if (!original)
    {
        BW_FUZZ_CHECK(bw::fuzz::KeptSomewhere(storeFile, bytes), "an unusable store file is kept aside");
        BW_FUZZ_CHECK(bw::fuzz::LoggedError(capture), "an unusable store file is logged");
        return 0;
    }
    const std::optional<nlohmann::json> written = EntriesOf(bw::fuzz::ReadJson(storeFile));
    BW_FUZZ_CHECK(written.has_value(), "the store file stays readable");
    for (const auto& [key, entry] : original->items())
    {
        if (key == bw::UserData::KEY)
            continue;
        BW_FUZZ_CHECK(written->contains(key), "no stored entry is lost");
    }
    return 0;
}
