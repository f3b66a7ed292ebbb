#pragma once

#include <string_view>

namespace engine {

/// The hash that names animator states and parameters, the same on every machine and run: start at
/// 23, then for each UTF-16 code unit of the text h = h * 31 + unit, wrapping at 32 bits. The text
/// is UTF-8; a malformed byte counts as U+FFFD.
int stableHash(std::string_view utf8);

} // namespace engine
