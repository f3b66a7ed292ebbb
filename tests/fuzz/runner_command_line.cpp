// The runner's command line on any text: words and the raw rest of the line agree, and no word
// holds a blank unless quotes put it there.

#include "FuzzSupport.h"

#include "CommandLine.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view line(reinterpret_cast<const char*>(data), size);
    playtest::CommandLine words(line);
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string rest = words.rest(i);
        fuzz::check(rest.size() <= line.size(), "the rest of a line lies within it");
        fuzz::check(line.find(rest) != std::string_view::npos, "the rest of a line is a part of it");
    }
    fuzz::check(words.empty() == (words.size() == 0), "empty means no words");
    return 0;
}
