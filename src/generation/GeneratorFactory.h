#pragma once

#include "generation/BaseGenerator.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace bw {

// Builds the generator assets of the design data by class name and links their fallbacks by asset name.
class GeneratorFactory
{
public:
    // Read from [{"class": "RandomGenerator", "name": "Random", ...the class's fields...},
    // {"class": "MinEdgesCountGenerator", ..., "fallbackGenerator": "Random"}, ...]. "name" defaults to the class
    // name. Reading fails (JsonReadError naming the entry) for an unknown class, a name used twice, a missing or
    // unknown fallback of a class that has one, a fallback given to a class that has none, or a fallback chain
    // that comes back to where it started.
    static std::vector<std::unique_ptr<BaseGenerator>> CreateAll(const nlohmann::json& json);

    // A generator of the named class with the fields read from json, its fallback not linked; none for a class
    // that is not a generator.
    static std::unique_ptr<BaseGenerator> Create(std::string_view className, const nlohmann::json& json);
};

} // namespace bw
