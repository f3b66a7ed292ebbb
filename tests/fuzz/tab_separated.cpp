// The tab-separated data-file reader on any bytes: every accepted line reaches the component as
// valid UTF-8 fields without quotes, tabs or line ends, and the import always ends. (A first field
// made only of quotes, or of quotes and "//", is accepted: lines are judged before quotes go.)

#include "FuzzSupport.h"

#include "foundation/data/CSVFile.h"

#include "engine/core/Object.h"

namespace {

class Table : public Quel::CSVFile {
public:
    std::string path;
    std::string filePath() const override { return path; }

protected:
    void onImportState(State) override {}
    void readLine(const std::vector<std::string>& items) override
    {
        fuzz::check(!items.empty(), "a line has a field");
        for (const std::string& field : items) {
            fuzz::check(field.find_first_of("\"\t\r\n") == std::string::npos, "no quotes, tabs or line ends");
            fuzz::check(fuzz::validUtf8(field), "fields are valid UTF-8");
            toBoolean(field);
            removeSuffix(replaceNewLineChar(field));
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::Bench bench;
    static Table* table = engine::Object::create("table")->addComponent<Table>();
    table->path = bench.write(data, size);
    table->streamImport(table->path);
    fuzz::check(table->state == Quel::CSVFile::State::None, "the import ends");
    return 0;
}
