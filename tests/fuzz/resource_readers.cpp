// The readers of material, animator controller, clip and sprite files on any bytes: the first byte
// picks the reader, the rest is the file. A reader gives a resource or nothing, never a crash.

#include "FuzzSupport.h"

#include "engine/scene/Resources.h"

#include <memory>
#include <span>
#include <typeindex>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::Bench bench;
    static const char* const kFiles[] = {"fuzz.material.json", "fuzz.controller.json", "fuzz.anim.json",
                                         "fuzz.sprite.json"};
    if (size < 1) {
        return 0;
    }
    const char* file = kFiles[data[0] % 4];
    std::type_index type = typeid(void);
    const engine::Resources::Reader* reader = engine::Resources::readerFor(file, &type);
    fuzz::check(reader != nullptr, "every resource kind has its reader");
    std::unique_ptr<engine::Instance> made = (*reader)(std::span<const uint8_t>(data + 1, size - 1), "fuzz", file);
    return 0;
}
