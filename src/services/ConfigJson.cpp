/*
 * Supplies the checks and error reports behind the ReadValue and ReadField templates. A failed
 * check throws a plain exception, and each enclosing reader passes it to Rethrow, so the path
 * grows from the innermost value outwards.
 */
#include "services/ConfigJson.h"

#include <fmt/format.h>

#include <limits>

namespace bw {

// The base class is initialised first, so the message is formatted before path is moved away.
JsonReadError::JsonReadError(std::string path, const std::string& reason)
    : std::runtime_error(fmt::format("{0}: {1}", path, reason)), m_path(std::move(path)), m_reason(reason)
{
}

namespace ConfigJson {

int ReadInt(const nlohmann::json& json)
{
    // Must come before the signed test, which is also true for unsigned values; a huge one read as
    // int64 would wrap. 2147483647 passes, 2147483648 throws.
    if (json.is_number_unsigned())
    {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            throw std::out_of_range(fmt::format("{0} does not fit in a 32-bit integer", value));
        return static_cast<int>(value);
    }
    if (json.is_number_integer())
    {
        const auto value = json.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            throw std::out_of_range(fmt::format("{0} does not fit in a 32-bit integer", value));
        return static_cast<int>(value);
    }
    // A fractional number is shown by value, anything else by type. Even 1.0 ends up here, because
    // it is stored as floating point.
    const std::string found = json.is_number() ? json.dump() : json.type_name();
    throw std::invalid_argument(fmt::format("expected a whole number, found {0}", found));
}

void RequireObject(const nlohmann::json& json)
{
    if (!json.is_object())
        throw std::invalid_argument(fmt::format("expected an object, found {0}", json.type_name()));
}

void RequireArray(const nlohmann::json& json)
{
    if (!json.is_array())
        throw std::invalid_argument(fmt::format("expected a list, found {0}", json.type_name()));
}

void Rethrow(const std::string& pathStep, const std::exception& error)
{
    if (const auto* inner = dynamic_cast<const JsonReadError*>(&error))
    {
        // An index attaches without a dot: "Weight" under "[2]" gives "[2].Weight", and under
        // "weights" then "weights[2].Weight".
        const bool isIndex = !inner->Path().empty() && inner->Path().front() == '[';
        throw JsonReadError(pathStep + (isIndex ? "" : ".") + inner->Path(), inner->Reason());
    }
    throw JsonReadError(pathStep, error.what());
}

} // namespace ConfigJson

void from_json(const nlohmann::json& json, Color& color)
{
    ReadField(json, "r", color.r);
    ReadField(json, "g", color.g);
    ReadField(json, "b", color.b);
    ReadField(json, "a", color.a);
}

void from_json(const nlohmann::json& json, Vec2& vector)
{
    ReadField(json, "x", vector.x);
    ReadField(json, "y", vector.y);
}

} // namespace bw
