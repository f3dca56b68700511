// Localised texts: the input makes a text of the table (a format with "{0}"-style markers) and up to four
// arguments of every kind. A text whose markers do not fit its arguments is logged and shown unformatted.
#include "FuzzSupport.h"

#include "app/ServiceLocator.h"
#include "engine/Node.h"
#include "platform/headless/HeadlessApp.h"
#include "services/ConfigJson.h"
#include "services/GameConfig.h"
#include "services/LocalizationManager.h"
#include "services/StringExtensions.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* KEY = "fuzz_text";

// The registry the loading scene builds: the configuration and the localisation manager.
struct Registry
{
    Registry()
    {
        bw::Node& node = App.Root().CreateChild("ServiceLocator");
        node.AddComponent<bw::ServiceLocator>().AddAutoBindConfig(Config);
        bw::ServiceLocator& registry = bw::ServiceLocator::I();
        registry.Bind(registry.GetNode().AddComponent<bw::LocalizationManager>(Config));
    }

    bw::HeadlessApp App;
    bw::GameConfig Config;
};

bw::TextArguments Arguments(FuzzedDataProvider& input)
{
    bw::TextArguments args;
    const int count = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i)
    {
        switch (input.ConsumeIntegralInRange(0, 2))
        {
        case 0: args.emplace_back(input.ConsumeIntegral<long long>()); break;
        case 1: args.emplace_back(input.ConsumeFloatingPoint<double>()); break;
        default: args.emplace_back(input.ConsumeRandomLengthString(16)); break;
        }
    }
    return args;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Registry s_registry;
    FuzzedDataProvider input(data, size);
    const bw::TextArguments args = Arguments(input);
    const std::string text = input.ConsumeRemainingBytesAsString();
    const nlohmann::json items = {{"m_items", {{{"key", KEY}, {"value", text}}}}};
    bw::LogCapture capture;
    bw::ReadValue(items, s_registry.Config.localizationConfig);
    const std::string translated = bw::StringExtensions::Translate(KEY, args);
    if (args.empty())
        BW_FUZZ_CHECK(translated == text, "without arguments a text stands as it is");
    return 0;
}
