/*
 * Moves JSON text between a file and a subclass: an import reads the whole file and hands it to
 * onImport, a save takes the text from toJson and writes it back. awake chooses the import by
 * importOnAwake, and the reflected methods start the work by hand. Nothing here parses the JSON;
 * formatJson only inserts white space while keeping track of string literals.
 */
#include "foundation/data/JsonFile.h"

#include "foundation/data/DataText.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <stdexcept>

REGISTER_TYPE(Quel::JsonFile);
REGISTER_ENUM(Quel::JsonFile::State, {"None", 0}, {"File", 1}, {"WWW", 2});

namespace Quel {

namespace Log = engine::Log;

void JsonFile::reflect(engine::Type<JsonFile>& type)
{
    type.field("importOnAwake", &JsonFile::importOnAwake)
        .method("readJsonFile", &JsonFile::readJsonFile)
        .method("printJson", &JsonFile::printJson)
        .method("saveJson", &JsonFile::saveJson)
        .method("saveJsonNoFormat", &JsonFile::saveJsonNoFormat)
        .method("openJsonFile", &JsonFile::openJsonFile);
}

std::string JsonFile::fileURL() const
{
    return dataText::fileUrl(filePath());
}

void JsonFile::awake()
{
    switch (importOnAwake) {
    case State::File: fileImport(filePath()); break;
    case State::WWW: _wwwImport(); break;
    case State::None: break;
    }
}

void JsonFile::fileImport(const std::string& path)
{
    // An empty path only warns and never reaches onImport, while a path that cannot be read
    // throws.
    if (path.empty()) {
        Log::warning("path_ == ''", this);
        return;
    }
    std::optional<std::string> text = engine::files::readText(path);
    if (!text) {
        throw std::runtime_error("can not read file  path=" + path);
    }
    onImport(*text, State::File);
}

void JsonFile::readJsonFile()
{
    Log::log("_streamImport  path=" + filePath(), this);
    fileImport(filePath());
}

void JsonFile::printJson()
{
    Log::log(formatJson(toJson()), this);
}

void JsonFile::saveJson()
{
    save(formatJson(toJson()));
}

void JsonFile::saveJsonNoFormat()
{
    save(toJson());
}

void JsonFile::save(const std::string& json)
{
    Log::log("saveJson  path=" + filePath(), this);
    if (engine::files::writeTextAtomic(filePath(), json)) {
        engine::Application::openUrl(fileURL());
    }
}

void JsonFile::openJsonFile()
{
    Log::log("open json file! path=" + fileURL(), this);
    engine::Application::openUrl(fileURL());
}

std::string JsonFile::formatJson(std::string_view json)
{
    std::string out;
    // A quarter more than the input saves most regrowth; longer output still fits, as the string
    // grows by itself.
    out.reserve(json.size() + json.size() / 4);
    bool inString = false;
    bool escaped = false;
    for (char c : json) {
        if (inString) {
            out += c;
            // The character after a backslash never ends the string: in \" the quote is skipped,
            // while in \\" the second backslash clears the flag and the quote closes the literal.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        // Reached only outside strings. {"a":1,"b":2} becomes three lines after a leading line
        // feed: {"a":1 then , "b":2 then }, each behind a tab.
        switch (c) {
        case '"': inString = true; out += c; break;
        case '&': out += "\n\t&"; break;
        case ',': out += "\n\t, "; break;
        case '{': out += "\n\t{"; break;
        case '}': out += "\n\t}\n"; break;
        default: out += c; break;
        }
    }
    return out;
}

engine::Routine JsonFile::wwwImport(std::string url)
{
    Log::error("todo...");
    co_return;
}

void JsonFile::_wwwImport()
{
    // The routine is started only while the application is playing; otherwise an error is logged
    // and nothing runs.
    if (!engine::Application::isPlaying()) {
        Log::error(textForm() + "  Application.isPlaying == false");
        return;
    }
    Log::log("_wwwImport  url=" + fileURL(), this);
    startRoutine(wwwImport(fileURL()));
}

} // namespace Quel
