/*
 * Builds generators in passes over a JSON list, driven by a table that maps class names to reading
 * and linking functions. ReadEntries makes the objects and keeps their fallbacks as names,
 * FallbackIndexes turns the names into positions, and CheckChainsEnd rejects loops. Only then does
 * CreateAll set the fallback pointers and hand the generators over. The pointers refer to other
 * generators of the same list, so the list must be kept together. Create serves a single generator
 * and skips the linking.
 */
#include "generation/GeneratorFactory.h"

#include "generation/DeathGenerator.h"
#include "generation/MaxEdgesCountGenerator.h"
#include "generation/MinEdgesCountGenerator.h"
#include "generation/RandomGenerator.h"
#include "generation/RandomWithoutCollapseGenerator.h"
#include "generation/SavePlayerGenerator.h"
#include "generation/ThreeFigurePuzzleGenerator.h"
#include "generation/ThreeGuaranteedFigureGenerator.h"
#include "services/ConfigJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <concepts>
#include <optional>
#include <string>

namespace bw {

namespace {

constexpr const char* CLASS_KEY = "class";
constexpr const char* NAME_KEY = "name";
constexpr const char* FALLBACK_KEY = "fallbackGenerator";

// A class counts as having a fallback when it has an accessible fallbackGenerator member, so
// adding or removing that member changes which JSON is accepted.
template <class T>
concept WithFallback = requires(T generator) {
    { generator.fallbackGenerator } -> std::convertible_to<BaseGenerator*>;
};

// Needs T to be default-constructible and to have its own from_json.
template <class T>
std::unique_ptr<BaseGenerator> ReadGenerator(const nlohmann::json& json)
{
    auto generator = std::make_unique<T>();
    from_json(json, *generator);
    return generator;
}

template <class T>
void LinkFallback(BaseGenerator& generator, BaseGenerator& fallback)
{
    // The cast is unchecked: it holds only because ClassOf stores this function beside the reader
    // that makes the same T.
    static_cast<T&>(generator).fallbackGenerator = &fallback;
}

struct GeneratorClass
{
    std::string_view name;
    std::unique_ptr<BaseGenerator> (*read)(const nlohmann::json&);
    // Null for a class without a fallback.
    void (*linkFallback)(BaseGenerator&, BaseGenerator&);
};

template <class T>
constexpr GeneratorClass ClassOf(std::string_view name)
{
    if constexpr (WithFallback<T>)
        return {name, &ReadGenerator<T>, &LinkFallback<T>};
    else
        return {name, &ReadGenerator<T>, nullptr};
}

// A generator class can be read from JSON only if it is listed here; the text is what the "class"
// key must match exactly.
constexpr std::array CLASSES{
    ClassOf<RandomGenerator>("RandomGenerator"),
    ClassOf<RandomWithoutCollapseGenerator>("RandomWithoutCollapseGenerator"),
    ClassOf<MaxEdgesCountGenerator>("MaxEdgesCountGenerator"),
    ClassOf<MinEdgesCountGenerator>("MinEdgesCountGenerator"),
    ClassOf<SavePlayerGenerator>("SavePlayerGenerator"),
    ClassOf<DeathGenerator>("DeathGenerator"),
    ClassOf<ThreeFigurePuzzleGenerator>("ThreeFigurePuzzleGenerator"),
    ClassOf<ThreeGuaranteedFigureGenerator>("ThreeGuaranteedFigureGenerator"),
};

const GeneratorClass* FindClass(std::string_view name)
{
    const auto found =
        std::find_if(CLASSES.begin(), CLASSES.end(), [name](const GeneratorClass& entry) { return entry.name == name; });
    // The pointer leads into the constant table, so entries may keep it for as long as they like.
    return found != CLASSES.end() ? &*found : nullptr;
}

// Tells a missing key from one that is present with empty text, which the callers treat
// differently.
std::optional<std::string> ReadText(const nlohmann::json& entry, const char* key)
{
    std::optional<std::string> text;
    if (entry.contains(key))
    {
        std::string value;
        ReadField(entry, key, value);
        text = std::move(value);
    }
    return text;
}

// One entry of the list, its fallback still to link.
struct ReadEntry
{
    std::unique_ptr<BaseGenerator> generator;
    const GeneratorClass* type = nullptr;
    std::optional<std::string> fallbackName;
};

ReadEntry ReadOne(const nlohmann::json& entry)
{
    ConfigJson::RequireObject(entry);
    const std::optional<std::string> className = ReadText(entry, CLASS_KEY);
    if (!className)
        throw JsonReadError(CLASS_KEY, "the generator class is missing");
    const GeneratorClass* type = FindClass(*className);
    if (type == nullptr)
        throw JsonReadError(CLASS_KEY, fmt::format("there is no generator class {0}", *className));
    ReadEntry read{type->read(entry), type, ReadText(entry, FALLBACK_KEY)};
    read.generator->SetName(ReadText(entry, NAME_KEY).value_or(*className));
    // These two checks ensure that an entry has a fallback name exactly when its class has a
    // linkFallback, which CreateAll calls without testing it.
    if (type->linkFallback != nullptr && !read.fallbackName)
        throw JsonReadError(FALLBACK_KEY, fmt::format("a {0} needs a fallback generator", type->name));
    if (type->linkFallback == nullptr && read.fallbackName)
        throw JsonReadError(FALLBACK_KEY, fmt::format("a {0} has no fallback generator", type->name));
    return read;
}

std::string EntryPath(std::size_t index)
{
    return fmt::format("[{0}]", index);
}

std::vector<ReadEntry> ReadEntries(const nlohmann::json& json)
{
    ConfigJson::RequireArray(json);
    std::vector<ReadEntry> entries;
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        try
        {
            entries.push_back(ReadOne(json[i]));
            const std::string& name = entries.back().generator->Name();
            const auto sameName = [&name](const ReadEntry& other) { return other.generator->Name() == name; };
            // The new entry is already in the list and counts itself, so only a count above 1 is a
            // duplicate. Default names take part too: two unnamed entries of one class clash.
            if (std::count_if(entries.begin(), entries.end(), sameName) > 1)
                throw JsonReadError(NAME_KEY, fmt::format("the name {0} is used twice", name));
        }
        catch (const std::exception& error)
        {
            // Puts the entry's position in front of the error's path, such as [2] for the third
            // entry.
            ConfigJson::Rethrow(EntryPath(i), error);
        }
    }
    return entries;
}

// Each entry's fallback as an index into the list.
std::vector<std::optional<std::size_t>> FallbackIndexes(const std::vector<ReadEntry>& entries)
{
    std::vector<std::optional<std::size_t>> indexes(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const std::optional<std::string>& fallbackName = entries[i].fallbackName;
        if (!fallbackName)
            continue;
        // Runs after all entries are read, so a fallback may stand later in the list than the
        // generator that names it.
        const auto found = std::find_if(entries.begin(), entries.end(),
            [&fallbackName](const ReadEntry& other) { return other.generator->Name() == *fallbackName; });
        if (found == entries.end())
            throw JsonReadError(fmt::format("{0}.{1}", EntryPath(i), FALLBACK_KEY),
                fmt::format("there is no generator named {0}", *fallbackName));
        indexes[i] = static_cast<std::size_t>(found - entries.begin());
    }
    return indexes;
}

// A chain longer than the list has come back to a generator it passed.
void CheckChainsEnd(const std::vector<std::optional<std::size_t>>& fallbacks)
{
    for (std::size_t start = 0; start < fallbacks.size(); ++start)
    {
        std::optional<std::size_t> link = fallbacks[start];
        // A chain without a loop has fewer links than the list has entries, so it runs out within
        // these steps. If two entries name each other, starting at 0 the link goes 1, 0, 1 and is
        // still set afterwards, which is the error. A chain that merely leads into a loop is
        // caught as well.
        for (std::size_t steps = 0; link && steps < fallbacks.size(); ++steps)
            link = fallbacks[*link];
        if (link)
            throw JsonReadError(
                fmt::format("{0}.{1}", EntryPath(start), FALLBACK_KEY), "the fallback chain comes back to itself");
    }
}

} // namespace

std::vector<std::unique_ptr<BaseGenerator>> GeneratorFactory::CreateAll(const nlohmann::json& json)
{
    std::vector<ReadEntry> entries = ReadEntries(json);
    const std::vector<std::optional<std::size_t>> fallbacks = FallbackIndexes(entries);
    CheckChainsEnd(fallbacks);
    std::vector<std::unique_ptr<BaseGenerator>> generators;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // Linking comes before the loop below, which empties the entries. The generators
        // themselves stay where they are when their owning pointers move, so the links remain
        // valid.
        if (fallbacks[i])
            entries[i].type->linkFallback(*entries[i].generator, *entries[*fallbacks[i]].generator);
    }
    for (ReadEntry& entry : entries)
        generators.push_back(std::move(entry.generator));
    return generators;
}

std::unique_ptr<BaseGenerator> GeneratorFactory::Create(std::string_view className, const nlohmann::json& json)
{
    const GeneratorClass* type = FindClass(className);
    // Unlike in CreateAll, an unknown class is an ordinary result here and not an error.
    if (type == nullptr)
        return nullptr;
    auto generator = type->read(json);
    // The name is the class name, whatever the JSON holds.
    generator->SetName(std::string(className));
    return generator;
}

} // namespace bw
