// The remote configuration file, any bytes: every key keeps its default unless the file gives a value of its
// type, and whatever is rejected is logged.
#include "FuzzSupport.h"

#include "publisher/VormelGameConfigReader.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = bw::fuzz::AsText(data, size);
    bw::LogCapture capture;
    const std::filesystem::path file = bw::fuzz::Scratch().Write("remote.json", bytes);
    const bw::RemoteConfiguration remote = bw::VormelGameConfigReader::Read(file);
    const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object())
    {
        BW_FUZZ_CHECK(remote.GameConfig == bw::VormelGameConfig(), "an unreadable file keeps every default");
        BW_FUZZ_CHECK(remote.LocalizedMessages.empty(), "an unreadable file has no texts");
        BW_FUZZ_CHECK(bw::fuzz::LoggedError(capture), "an unreadable file is logged");
    }
    return 0;
}
