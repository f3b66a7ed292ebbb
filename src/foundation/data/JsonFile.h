#pragma once

#include "engine/core/Script.h"

#include <string>
#include <string_view>

namespace Quel {

/// Base of components that read a whole JSON text file when they are created and hand it to the
/// subclass, and that write the subclass's JSON back, formatted or plain.
class JsonFile : public engine::Script {
public:
    enum class State { None = 0, File = 1, WWW = 2 };

    State importOnAwake = State::None; ///< What the creation step imports.

    /// The file's path, given by the subclass.
    virtual std::string filePath() const = 0;
    /// "file:///" and the path (an absolute path gives its leading slash to the URL's third one).
    virtual std::string fileURL() const;
    /// The JSON to save; the empty text unless the subclass has some.
    virtual std::string toJson() { return {}; }

    /// Reads the whole file as UTF-8 text into `onImport`. A file that cannot be read raises
    /// std::runtime_error.
    void fileImport(const std::string& path);
    void readJsonFile();
    void printJson();
    /// Replaces the file (atomically) with `formatJson(toJson())`, then opens it in the system's
    /// handler (only recorded when headless). Nothing is opened when the write failed.
    void saveJson();
    void saveJsonNoFormat();
    void openJsonFile();

    /// One member a line for reading by eye: a line feed and a tab before each "&", "," (then
    /// followed by a blank), "{" and "}", and a line feed after each "}". Text inside string
    /// literals is left alone, so valid JSON stays valid and means the same.
    static std::string formatJson(std::string_view json);

    /// The web import is not built: it logs "todo..." and reads nothing.
    engine::Routine wwwImport(std::string url);
    void _wwwImport();

    static void reflect(engine::Type<JsonFile>& type);

protected:
    void awake() override;
    virtual void onImport(const std::string& fromStr, State state) = 0;

private:
    void save(const std::string& json);
};

} // namespace Quel
