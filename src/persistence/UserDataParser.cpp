/*
 * Turns a user record into collections of key-text pairs and back. The constructor sorts copies of
 * the property descriptions into m_collections by collection and key, leaving out those with no
 * place in the flat form. ToDict walks that index and FromDict looks up each incoming entry in it;
 * both leave the conversion itself to the property's own functions.
 */
#include "persistence/UserDataParser.h"

#include "engine/Log.h"
#include "persistence/UserData.h"

namespace bw {

UserDataParser::UserDataParser()
    : UserDataParser(UserData::Properties())
{
}

UserDataParser::UserDataParser(const std::vector<UserDataProperty>& properties)
{
    for (const UserDataProperty& property : properties)
    {
        if (!property.Attribute)
            continue;
        const auto& [collection, key] = *property.Attribute;
        // emplace keeps the entry already there and returns false, which is how a taken key is
        // noticed.
        if (!m_collections[collection].emplace(key, property).second)
            Log::Error("Duplicated key in UserData! Collection = {0}, Key = {1}", collection, key);
    }
}

std::vector<std::string> UserDataParser::Keys() const
{
    std::vector<std::string> keys;
    for (const auto& [collection, properties] : m_collections)
        keys.push_back(collection);
    return keys;
}

UserDataParser::FlatForm UserDataParser::ToDict(const UserData& userData) const
{
    FlatForm dict;
    for (const auto& [collection, properties] : m_collections)
        for (const auto& [key, property] : properties)
            dict[collection][key] = property.PropertyToString(userData);
    return dict;
}

void UserDataParser::FromDict(UserData& userData, const FlatForm& dict) const
{
    for (const auto& [collection, texts] : dict)
    {
        const auto properties = m_collections.find(collection);
        if (properties == m_collections.end())
            continue;
        for (const auto& [key, text] : texts)
        {
            const auto property = properties->second.find(key);
            if (property == properties->second.end())
                continue;
            // Caught per entry, so one bad text does not stop the rest. Nothing is saved here;
            // that is left to the caller.
            try
            {
                property->second.StringToProperty(userData, text);
            }
            catch (const std::exception& error)
            {
                Log::Error("UserData {0} / {1} not set from \"{2}\": {3}", collection, key, text, error.what());
            }
        }
    }
}

} // namespace bw
