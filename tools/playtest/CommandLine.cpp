/*
 * Splits a line into words in one pass, taking out the quotes, and records where each word starts
 * in the stored line, so that `rest` can return the text with its quotes intact.
 */
#include "CommandLine.h"

namespace playtest {

CommandLine::CommandLine(std::string_view line) : line_(line)
{
    std::size_t i = 0;
    while (i < line_.size()) {
        while (i < line_.size() && (line_[i] == ' ' || line_[i] == '\t' || line_[i] == '\r')) {
            ++i;
        }
        if (i >= line_.size() || line_[i] == '#') {
            // Cutting the line here keeps a trailing comment out of `rest`; a `#` inside a word,
            // as in `a#b`, stays part of it.
            line_.resize(i);
            break;
        }
        starts_.push_back(i);
        std::string word;
        bool quoted = false;
        while (i < line_.size()) {
            char c = line_[i];
            if (c == '"') {
                quoted = !quoted;
                ++i;
                continue;
            }
            if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
                break;
            }
            word += c;
            ++i;
        }
        words_.push_back(std::move(word));
    }
}

std::string CommandLine::rest(std::size_t i) const
{
    if (i >= starts_.size()) {
        return {};
    }
    std::string out = line_.substr(starts_[i]);
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

} // namespace playtest
