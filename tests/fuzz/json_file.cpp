// The JSON data-file import on any bytes: the text reaches the component, and formatting any valid
// JSON for reading by eye leaves valid JSON with the same meaning.

#include "FuzzSupport.h"

#include "foundation/data/JsonFile.h"

#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

namespace {

class Document : public Quel::JsonFile {
public:
    std::string path;
    int imports = 0;
    std::string filePath() const override { return path; }

protected:
    void onImport(const std::string& fromStr, State state) override
    {
        ++imports;
        fuzz::check(fuzz::validUtf8(fromStr), "the text is valid UTF-8");
        std::string formatted = formatJson(fromStr);
        nlohmann::json original = nlohmann::json::parse(fromStr, nullptr, false);
        if (original.is_discarded()) {
            return;
        }
        nlohmann::json again = nlohmann::json::parse(formatted, nullptr, false);
        fuzz::check(!again.is_discarded(), "formatted JSON stays valid");
        fuzz::check(again == original, "formatted JSON means the same");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::Bench bench;
    static Document* document = engine::Object::create("document")->addComponent<Document>();
    document->path = bench.write(data, size);
    int before = document->imports;
    document->fileImport(document->path);
    fuzz::check(document->imports == before + 1, "a readable file is imported");
    return 0;
}
