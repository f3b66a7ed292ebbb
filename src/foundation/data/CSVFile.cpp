/*
 * Turns a tab-separated text file into calls on a subclass: streamImport reads the whole text, has
 * dataText::lines cut it up, splits each line at its tabs and passes the cleaned fields to
 * readLine. The import starts in awake, as importOnAwake says, or by hand through _importCSVFile.
 * While it runs, state tells which import is active. The static helpers at the end work on single
 * values and touch no state.
 */
#include "foundation/data/CSVFile.h"

#include "foundation/data/DataText.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

REGISTER_TYPE(Quel::CSVFile);
REGISTER_ENUM(Quel::CSVFile::State, {"None", 0}, {"Stream", 1}, {"WWW", 2});

namespace Quel {

namespace Log = engine::Log;

void CSVFile::reflect(engine::Type<CSVFile>& type)
{
    type.field("importOnAwake", &CSVFile::importOnAwake)
        .field("printLines", &CSVFile::printLines)
        .method("_importCSVFile", &CSVFile::_importCSVFile)
        .method("_openCsvFile", &CSVFile::_openCsvFile);
}

std::string CSVFile::fileURL() const
{
    return dataText::fileUrl(filePath());
}

void CSVFile::awake()
{
    switch (importOnAwake) {
    case State::Stream: streamImport(filePath()); break;
    case State::WWW: _wwwImport(); break;
    case State::None: break;
    }
}

void CSVFile::streamImport(const std::string& path)
{
    if (path.empty()) {
        Log::warning("path_ == ''", this);
        return;
    }
    // Set before the callback, so onImportState already sees the new state; an empty path has
    // returned without touching either.
    state = State::Stream;
    onImportState(State::Stream);
    std::optional<std::string> text = engine::files::readText(path);
    if (!text) {
        throw std::runtime_error("can not read file  path=" + path);
    }
    std::vector<std::string> fields;
    // The lines are views into text, which must stay alive and unchanged during the loop.
    for (std::string_view line : dataText::lines(*text)) {
        if (printLines) {
            Log::log("line=" + std::string(line), this);
        }
        // One vector serves all lines, so a subclass must copy what it wants to keep from
        // readLine.
        fields.clear();
        std::size_t start = 0;
        // "a", tab, tab, "b" gives "a", "" and "b": neighbouring tabs produce an empty field.
        for (std::size_t tab = line.find(splitChar); tab != std::string_view::npos; tab = line.find(splitChar, start)) {
            fields.emplace_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        // The rest after the last tab. It is added even when there is no tab, so fields.front()
        // below always exists.
        fields.emplace_back(line.substr(start));
        // Tested before the quotes go, so a first field of two double quotes is not empty here and
        // the line is accepted.
        if (ignoreLine(fields.front())) {
            continue;
        }
        for (std::string& field : fields) {
            std::erase(field, '"');
        }
        readLine(fields);
    }
    state = State::None;
}

engine::Routine CSVFile::wwwImport(std::string url)
{
    Log::error("todo...");
    state = State::WWW;
    onImportState(State::WWW);
    state = State::None;
    co_return;
}

void CSVFile::_wwwImport()
{
    if (!engine::Application::isPlaying()) {
        Log::error(textForm() + "  Application.isPlaying == false");
        return;
    }
    Log::log("_wwwImport  url=" + fileURL(), this);
    startRoutine(wwwImport(fileURL()));
}

void CSVFile::_importCSVFile()
{
    Log::log("_streamImport  path=" + filePath(), this);
    streamImport(filePath());
}

void CSVFile::_openCsvFile()
{
    Log::log("open csv file! path=" + fileURL(), this);
    engine::Application::openUrl(fileURL());
}

bool CSVFile::ignoreLine(std::string_view line)
{
    return line.empty() || line == "\n" || line == "\r" || line.starts_with("//");
}

bool CSVFile::toBoolean(std::string_view val)
{
    if (val.empty() || val == "0") {
        return false;
    }
    if (val == "1") {
        return true;
    }
    std::string word(val);
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    word.erase(word.begin(), std::find_if_not(word.begin(), word.end(), blank));
    // base() of the reverse iterator lies just after the last non-blank character, so only
    // trailing blanks are erased.
    word.erase(std::find_if_not(word.rbegin(), word.rend(), blank).base(), word.end());
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word == "true") {
        return true;
    }
    if (word != "false") {
        std::string text = "Failed to convert string to boolean. Raw value: {0}";
        Log::error(text.replace(text.find("{0}"), 3, val));
    }
    return false;
}

std::string CSVFile::replaceNewLineChar(std::string_view val)
{
    std::string out;
    out.reserve(val.size());
    for (std::size_t i = 0; i < val.size(); ++i) {
        // A backslash at the very end has no partner and is kept.
        if (val[i] == '\\' && i + 1 < val.size() && val[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += val[i];
        }
    }
    return out;
}

std::string CSVFile::removeSuffix(std::string_view val)
{
    // Without a dot rfind gives npos and the whole text is returned; "a.b.csv" gives "a.b".
    return std::string(val.substr(0, val.rfind('.')));
}

} // namespace Quel
