#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

class UserData;

// The place of a property in the flat form of the user record: a collection name and a key within it.
struct UserDataPropertyAttribute
{
    std::string Collection;
    std::string Key;
};

// One stored property of the user record: its member name in the stored JSON, its place in the flat form if it
// has one, and how its value is written and read in both forms. The readers throw for a value they cannot take
// and leave the property unchanged then.
struct UserDataProperty
{
    std::string Name;
    std::optional<UserDataPropertyAttribute> Attribute;
    std::function<nlohmann::json(const UserData&)> Write;
    std::function<void(UserData&, const nlohmann::json&)> Read;
    std::function<std::string(const UserData&)> PropertyToString;
    std::function<void(UserData&, std::string_view)> StringToProperty;
};

} // namespace bw
