#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace playtest {

/// One command line split into words: blanks separate, double quotes keep blanks together, `#`
/// outside quotes starts a comment. `rest(i)` is the raw text from word i on (for JSON arguments).
class CommandLine {
public:
    explicit CommandLine(std::string_view line);

    std::size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    const std::string& operator[](std::size_t i) const { return words_[i]; }
    /// The text from word `i` to the end of the line, as written.
    std::string rest(std::size_t i) const;

private:
    std::string line_;
    std::vector<std::string> words_;
    std::vector<std::size_t> starts_;
};

} // namespace playtest
