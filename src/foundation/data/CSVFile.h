#pragma once

#include "engine/core/Script.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quel {

/// Base of components that read a tab-separated UTF-8 text file when they are created and hand each
/// accepted line to the subclass as its fields. Lines end with LF, CR or CRLF; every tab splits (no
/// quoting). A line whose first field is empty or starts with "//" is skipped, and double quotes are
/// removed from every field of the others. Text that is not valid UTF-8 reaches the subclass with
/// U+FFFD in place of each broken sequence.
class CSVFile : public engine::Script {
public:
    enum class State { None = 0, Stream = 1, WWW = 2 };

    static constexpr char splitChar = '\t';

    State importOnAwake = State::None; ///< What the creation step imports.
    bool printLines = false;           ///< Log every line read.
    /// Stream while a stream import runs (and after one that failed), WWW during the web import.
    State state = State::None;

    /// The file's path, given by the subclass.
    virtual std::string filePath() const = 0;
    /// "file:///" and the path (an absolute path gives its leading slash to the URL's third one).
    virtual std::string fileURL() const;

    /// Reads the file at `path` line by line into `readLine`, in the calling frame. A file that cannot
    /// be read raises std::runtime_error, and `state` stays Stream.
    void streamImport(const std::string& path);
    /// The web import is not built: it logs "todo..." and reads nothing.
    engine::Routine wwwImport(std::string url);
    void _wwwImport();
    void _importCSVFile();
    /// Opens the file in the system's handler (only recorded when headless).
    void _openCsvFile();

    /// True for an empty line, a lone line feed or carriage return, and a line starting with "//".
    static bool ignoreLine(std::string_view line);
    /// "1" and the word true in any letter case are true; empty, "0" and false are false; any other
    /// text is false with an error logged.
    static bool toBoolean(std::string_view val);
    /// Each backslash followed by n becomes a line feed.
    static std::string replaceNewLineChar(std::string_view val);
    /// Everything from the last "." on cut off.
    static std::string removeSuffix(std::string_view val);

    static void reflect(engine::Type<CSVFile>& type);

protected:
    void awake() override;
    virtual void onImportState(State s) = 0;
    /// One accepted line: at least one field.
    virtual void readLine(const std::vector<std::string>& items) = 0;
};

} // namespace Quel
