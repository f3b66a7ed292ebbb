/*
 * Derives the resource name for a data asset class from its runtime type information.
 */
#include "foundation/core/SingletonAsset.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Quel::detail {

std::string shortClassName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, so the buffer is freed here once copied; freeing null
    // is harmless.
    std::free(demangled);
    // Searching back from the first '<' ignores namespaces in template arguments:
    // "Quel::Box<Quel::Tip>" gives "Box<Quel::Tip>".
    std::size_t cut = name.rfind("::", name.find('<'));
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

} // namespace Quel::detail
