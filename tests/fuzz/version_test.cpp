// The server's version test on any two version texts (split at the first newline): parsing either
// succeeds with at least one part or fails with a VersionFormatError, and the answer follows the rules.

#include "FuzzSupport.h"

#include "network/services/VersionTest.h"

#include <string>

using namespace Quel::Network;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string server = input.substr(0, cut);
    const std::string client = cut == std::string::npos ? server : input.substr(cut + 1);
    std::vector<int32_t> parts;
    try {
        parts = parseVersion(server);
    } catch (const VersionFormatError&) {
        return 0;
    }
    fuzz::check(!parts.empty(), "a parsed version has a part");
    std::optional<std::string> message;
    bool ok = false;
    try {
        ok = versionTest(server, parts, client, "new", message);
    } catch (const VersionFormatError&) {
        fuzz::check(client != server, "the server's own text always parses");
        return 0;
    }
    if (client == server) {
        fuzz::check(ok && !message, "the same text is accepted without a message");
        return 0;
    }
    const std::vector<int32_t> cvs = parseVersion(client);
    if (cvs.size() != parts.size()) {
        fuzz::check(!ok && message == "cvs.Count != s_versionArray.Count",
                    "different part counts are refused");
        return 0;
    }
    fuzz::check(message == "new", "a different version is told of the new one");
    const bool olderPatch = cvs.size() >= 3 && cvs[0] == parts[0] && cvs[1] == parts[1] && cvs[2] < parts[2];
    fuzz::check(ok == olderPatch, "only an older patch of the same version may connect");
    return 0;
}
