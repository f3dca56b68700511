/*
 * Turns a type's runtime name into its bare identifier by demangling it, then cutting template
 * arguments and scopes.
 */
#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace bw {

namespace {

std::string FromMangled(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Arguments go first, as they may hold scopes too: bw::Box<bw::Item> becomes bw::Box, then
    // Box; the reverse order would leave Item>.
    if (const auto templateStart = name.find('<'); templateStart != std::string::npos)
        name.erase(templateStart);
    if (const auto scope = name.rfind("::"); scope != std::string::npos)
        name.erase(0, scope + 2);
    return name;
}

} // namespace

std::string SimpleTypeName(const std::type_info& type)
{
    return FromMangled(type.name());
}

std::string SimpleTypeName(std::type_index type)
{
    return FromMangled(type.name());
}

} // namespace bw
