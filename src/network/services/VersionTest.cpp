/*
 * Parses dotted version numbers and decides whether a client's version may connect. versionTest
 * accepts identical text without parsing; otherwise it compares the client's parts with those the
 * caller parsed for the server. A malformed client version leaves it as a VersionFormatError,
 * which the caller must expect.
 */
#include "network/services/VersionTest.h"

#include <charconv>

namespace Quel::Network {

std::vector<int32_t> parseVersion(std::string_view text)
{
    std::vector<int32_t> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t dot = text.find('.', begin);
        const std::string_view part =
            text.substr(begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin);
        int32_t value = 0;
        const char* first = part.data();
        const char* last = part.data() + part.size();
        // from_chars would accept a minus sign, so digits are tested separately. "1..2" and "1.2."
        // fail on an empty part, "1.2147483648" on int32_t overflow.
        const bool digitsOnly =
            !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
        auto r = std::from_chars(first, last, value);
        if (!digitsOnly || r.ec != std::errc{} || r.ptr != last) {
            throw VersionFormatError("version part is not a decimal number: \"" + std::string(part) + "\"");
        }
        parts.push_back(value);
        if (dot == std::string_view::npos) {
            return parts;
        }
        begin = dot + 1;
    }
}

bool versionTest(std::string_view server, const std::vector<int32_t>& serverParts, std::string_view client,
                 const std::string& newVersionMessage, std::optional<std::string>& message)
{
    message.reset();
    if (client == server) {
        return true;
    }
    const std::vector<int32_t> cvs = parseVersion(client);
    if (cvs.size() != serverParts.size()) {
        message = "cvs.Count != s_versionArray.Count";
        return false;
    }
    // Set before the decision, so an accepted older patch gets the notice too. With server 1.2.5,
    // client 1.2.3 may connect, while 1.2.7 and 1.3.0 may not.
    message = newVersionMessage;
    // Only a version with a patch number can be an older patch of the same version.
    if (cvs.size() >= 3 && cvs[0] == serverParts[0] && cvs[1] == serverParts[1] && cvs[2] < serverParts[2]) {
        return true;
    }
    return false;
}

} // namespace Quel::Network
