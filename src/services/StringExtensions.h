#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bw {

// One argument of a translated text: a whole number, a number with a fraction or a text.
using TextArgument = std::variant<long long, double, std::string>;
using TextArguments = std::vector<TextArgument>;

class StringExtensions
{
public:
    // The text of the key from the registry's localisation manager. With arguments, the text is a format with
    // positional markers ("Level {0}"); a text whose markers do not match the arguments is logged and shown
    // unformatted. Without arguments the text is returned as it stands, braces and all.
    static std::string Translate(std::string_view key, const TextArguments& args = {});
};

} // namespace bw
