#include "services/StringExtensions.h"

#include "app/ServiceLocator.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeRef.h"
#include "services/LocalizationManager.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace bw {

namespace {

// Resolved on first use and kept while it lives: a new registry (a relaunch, a test) brings a new manager.
LocalizationManager& Manager()
{
    static LocalizationManager* s_manager = nullptr;
    static NodeRef s_managerNode;
    if (s_manager == nullptr || !s_managerNode.IsAlive())
    {
        s_manager = &ServiceLocator::I().Resolve<LocalizationManager>();
        s_managerNode = s_manager->GetNode().Ref();
    }
    return *s_manager;
}

// Texts come from the design data and from the remote catalogue: a marker such as "{0:>2000000000}" must not
// make the game fill gigabytes, so widths and precisions are limited, and taking one from an argument is refused.
constexpr std::size_t MAX_FORMAT_WIDTH = 256;

// Why the markers of the text are refused; empty when they are not.
std::string OversizedMarker(std::string_view text)
{
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1))
    {
        if (open + 1 < text.size() && text[open + 1] == '{')
        {
            ++open;
            continue;
        }
        const std::size_t close = text.find('}', open);
        const std::size_t colon = text.find(':', open);
        if (close == std::string_view::npos || colon == std::string_view::npos || colon > close)
            continue;
        const std::string_view options = text.substr(colon + 1, close - colon - 1);
        if (options.find('{') != std::string_view::npos)
            return "a width or precision taken from an argument is not allowed";
        for (std::size_t digits = options.find_first_of("0123456789"); digits != std::string_view::npos;)
        {
            const std::size_t end = std::min(options.find_first_not_of("0123456789", digits), options.size());
            const std::string_view number = options.substr(digits, end - digits);
            if (number.size() > 3 || std::stoul(std::string(number)) > MAX_FORMAT_WIDTH)
                return fmt::format("a width or precision above {0} is not allowed", MAX_FORMAT_WIDTH);
            digits = options.find_first_of("0123456789", end);
        }
    }
    return {};
}

std::string Format(std::string_view key, const std::string& text, const TextArguments& args)
{
    const auto refuse = [&](std::string_view why) {
        Log::Error("[StringExtensions]. Text \"{0}\" of key {1} does not fit its {2} arguments: {3}", text, key,
            args.size(), why);
        return text;
    };
    if (const std::string why = OversizedMarker(text); !why.empty())
        return refuse(why);
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const TextArgument& arg : args)
        std::visit([&store](const auto& value) { store.push_back(value); }, arg);
    try
    {
        return fmt::vformat(text, store);
    }
    catch (const fmt::format_error& error)
    {
        return refuse(error.what());
    }
}

} // namespace

std::string StringExtensions::Translate(std::string_view key, const TextArguments& args)
{
    std::string text = Manager().Translate(key);
    if (args.empty())
        return text;
    return Format(key, text, args);
}

} // namespace bw
