#include "services/StringExtensions.h"

#include "app/ServiceLocator.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeRef.h"
#include "services/LocalizationManager.h"

#include <fmt/args.h>
#include <fmt/format.h>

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

std::string Format(std::string_view key, const std::string& text, const TextArguments& args)
{
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const TextArgument& arg : args)
        std::visit([&store](const auto& value) { store.push_back(value); }, arg);
    try
    {
        return fmt::vformat(text, store);
    }
    catch (const fmt::format_error& error)
    {
        Log::Error("[StringExtensions]. Text \"{0}\" of key {1} does not fit its {2} arguments: {3}", text, key,
            args.size(), error.what());
        return text;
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
