#pragma once

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace bw {

// The kind of a cell item. The values are stored in save records and must not change.
enum class RectType : std::int32_t
{
    OrdinaryBlue = 0,
    OrdinaryCyan = 1,
    OrdinaryGreen = 2,
    OrdinaryOrange = 3,
    OrdinaryPurple = 4,
    OrdinaryRed = 5,
    OrdinaryYellow = 6,
    GemBlue = 11,
    GemGreen = 12,
    GemOrange = 13,
    GemPurple = 14,
    GemRed = 15,
    GemYellow = 16,
    GemQuestSpecific = 17,
    FieldCoin = 101,
    CollectInEventItem = 201,
    DailyPictureItem = 301,
};

// Wherever a cell kind is stored as an integer, this means no item.
inline constexpr int NO_RECT_TYPE = -1;

inline constexpr std::array<std::pair<RectType, std::string_view>, 17> RECT_TYPE_NAMES = {{
    {RectType::OrdinaryBlue, "OrdinaryBlue"},
    {RectType::OrdinaryCyan, "OrdinaryCyan"},
    {RectType::OrdinaryGreen, "OrdinaryGreen"},
    {RectType::OrdinaryOrange, "OrdinaryOrange"},
    {RectType::OrdinaryPurple, "OrdinaryPurple"},
    {RectType::OrdinaryRed, "OrdinaryRed"},
    {RectType::OrdinaryYellow, "OrdinaryYellow"},
    {RectType::GemBlue, "GemBlue"},
    {RectType::GemGreen, "GemGreen"},
    {RectType::GemOrange, "GemOrange"},
    {RectType::GemPurple, "GemPurple"},
    {RectType::GemRed, "GemRed"},
    {RectType::GemYellow, "GemYellow"},
    {RectType::GemQuestSpecific, "GemQuestSpecific"},
    {RectType::FieldCoin, "FieldCoin"},
    {RectType::CollectInEventItem, "CollectInEventItem"},
    {RectType::DailyPictureItem, "DailyPictureItem"},
}};

// The member name ("GemRed"), or an empty text for a number that names no member.
constexpr std::string_view RectTypeName(RectType type)
{
    for (const auto& [member, name] : RECT_TYPE_NAMES)
        if (member == type)
            return name;
    return {};
}

constexpr std::optional<RectType> RectTypeFromName(std::string_view name)
{
    for (const auto& [member, memberName] : RECT_TYPE_NAMES)
        if (memberName == name)
            return member;
    return std::nullopt;
}

} // namespace bw

// Log lines name a kind as its member name, or as its number when it names no member.
template <>
struct fmt::formatter<bw::RectType> : fmt::formatter<std::string_view>
{
    template <class FormatContext>
    auto format(bw::RectType type, FormatContext& context) const
    {
        const std::string_view name = bw::RectTypeName(type);
        if (!name.empty())
            return fmt::formatter<std::string_view>::format(name, context);
        return fmt::format_to(context.out(), "{0}", static_cast<std::int32_t>(type));
    }
};
