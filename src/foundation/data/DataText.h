#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small text helpers shared by the data-file readers.
namespace Quel::dataText {

/// Splits on LF, CR and CRLF; a final line end starts no further line.
std::vector<std::string_view> lines(std::string_view text);

/// "file:///" followed by the path, without doubling the slash of an absolute path.
std::string fileUrl(const std::string& path);

} // namespace Quel::dataText
