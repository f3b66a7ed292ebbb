/*
 * Cuts text into lines and builds file URLs; the lines are views into the caller's text, which
 * must outlive them.
 */
#include "foundation/data/DataText.h"

namespace Quel::dataText {

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') {
            continue;
        }
        out.push_back(text.substr(start, i - start));
        // CRLF counts as one line end; otherwise its LF would add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        out.push_back(text.substr(start));
    }
    return out;
}

std::string fileUrl(const std::string& path)
{
    return "file:///" + (path.starts_with('/') ? path.substr(1) : path);
}

} // namespace Quel::dataText
