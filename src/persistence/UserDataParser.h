#pragma once

#include "persistence/UserDataProperty.h"

#include <map>
#include <string>
#include <vector>

namespace bw {

class UserData;

// The flat form of the user record, for exchanging it as collections of key-text pairs: each property that has
// a place in the flat form appears under its collection and key as text.
class UserDataParser
{
public:
    using FlatForm = std::map<std::string, std::map<std::string, std::string>>;

    // The properties of UserData.
    UserDataParser();
    // Enters every property that has a place in the flat form; a key already taken in its collection is logged
    // and left to the property that took it first.
    explicit UserDataParser(const std::vector<UserDataProperty>& properties);

    // The collection names.
    std::vector<std::string> Keys() const;
    FlatForm ToDict(const UserData& userData) const;
    // Sets every property that `dict` names; entries naming no property are ignored, and an entry whose text
    // cannot be read is logged and leaves its property as it was.
    void FromDict(UserData& userData, const FlatForm& dict) const;

private:
    std::map<std::string, std::map<std::string, UserDataProperty>> m_collections;
};

} // namespace bw
