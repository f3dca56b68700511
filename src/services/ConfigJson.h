#pragma once

#include "engine/Math.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace bw {

// A configuration value that could not be read, with the member path that leads to it ("weights[2].Weight").
class JsonReadError : public std::runtime_error
{
public:
    JsonReadError(std::string path, const std::string& reason);

    const std::string& Path() const { return m_path; }
    const std::string& Reason() const { return m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

namespace ConfigJson {

// Whole numbers within the 32-bit range only: a fraction or an overflowing value is a reading error, never a
// silently truncated number.
int ReadInt(const nlohmann::json& json);
void RequireObject(const nlohmann::json& json);
void RequireArray(const nlohmann::json& json);
// Prefixes the member path of an error raised while reading a member or an element.
[[noreturn]] void Rethrow(const std::string& pathStep, const std::exception& error);

template <class T>
struct IsVector : std::false_type
{
};
template <class T>
struct IsVector<std::vector<T>> : std::true_type
{
};

} // namespace ConfigJson

// Reads a configuration value of any type used by the records: numbers, switches, texts, enumerations (by their
// number), lists and records (through their from_json). Records must be JSON objects and lists JSON arrays.
template <class T>
void ReadValue(const nlohmann::json& json, T& value)
{
    if constexpr (std::is_same_v<T, int>)
    {
        value = ConfigJson::ReadInt(json);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        value = static_cast<T>(ConfigJson::ReadInt(json));
    }
    else if constexpr (ConfigJson::IsVector<T>::value)
    {
        ConfigJson::RequireArray(json);
        T elements(json.size());
        for (std::size_t i = 0; i < elements.size(); ++i)
        {
            try
            {
                ReadValue(json[i], elements[i]);
            }
            catch (const std::exception& error)
            {
                ConfigJson::Rethrow("[" + std::to_string(i) + "]", error);
            }
        }
        value = std::move(elements);
    }
    else
    {
        if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>)
            ConfigJson::RequireObject(json);
        json.get_to(value);
    }
}

template <class T>
T ReadValue(const nlohmann::json& json)
{
    T value{};
    ReadValue(json, value);
    return value;
}

// A member that is absent keeps the value it has, so records read their defaults for whatever the text leaves out.
template <class T, class Reader>
void ReadFieldWith(const nlohmann::json& json, const std::string& key, T& value, Reader read)
{
    const auto found = json.find(key);
    if (found == json.end())
        return;
    try
    {
        value = read(*found);
    }
    catch (const std::exception& error)
    {
        ConfigJson::Rethrow(key, error);
    }
}

template <class T>
void ReadField(const nlohmann::json& json, const std::string& key, T& value)
{
    ReadFieldWith(json, key, value, [](const nlohmann::json& member) { return ReadValue<T>(member); });
}

// Colours are written by channel, each in [0, 1]: {"r": 1, "g": 0.5, "b": 0, "a": 1}; absent channels stay 1.
void from_json(const nlohmann::json& json, Color& color);
// Vectors are written as {"x": 10, "y": 0}; absent components stay 0.
void from_json(const nlohmann::json& json, Vec2& vector);

} // namespace bw
