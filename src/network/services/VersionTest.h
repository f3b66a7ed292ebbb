#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quel::Network {

class VersionFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// "1.2.5" as {1, 2, 5}: parts split at every ".", each a plain decimal integer that fits 32 bits
/// ("", "+1", " 1", "1x" and "99999999999" are format errors).
std::vector<int32_t> parseVersion(std::string_view text);

/// Whether a client of version `client` may connect to a server of version `server` (with parts
/// `serverParts`), and what it is told:
/// - the same text: true, no message;
/// - a different number of parts: false, "cvs.Count != s_versionArray.Count";
/// - the same major and minor and an older patch: true with `newVersionMessage`;
/// - anything else: false with `newVersionMessage`.
/// A client part that is not a number throws VersionFormatError.
bool versionTest(std::string_view server, const std::vector<int32_t>& serverParts, std::string_view client,
                 const std::string& newVersionMessage, std::optional<std::string>& message);

} // namespace Quel::Network
