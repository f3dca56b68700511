#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace bw {

// The simple name of a type as written in code, without namespaces or template arguments
// ("bw::MainPanel" gives "MainPanel"); panel templates and registry errors are named by it.
std::string SimpleTypeName(const std::type_info& type);
std::string SimpleTypeName(std::type_index type);

template <class T>
std::string SimpleTypeName()
{
    return SimpleTypeName(typeid(T));
}

} // namespace bw
