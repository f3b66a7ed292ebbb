// The binary serialiser's reader on any bytes: it either reads a record or raises one of its
// defined errors, never reading past the bytes; what it reads writes back, and reads again, to the
// same bytes.

#include "FuzzRecord.h"
#include "FuzzSupport.h"

#include "engine/core/Type.h"

#include <span>

REGISTER_ENUM(fuzz::Side, {"Left", 0}, {"Right", 1});
REGISTER_FLAGS(fuzz::Mask, {"None", 0}, {"A", 1}, {"B", 2}, {"C", 4});

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::Bench bench;
    fuzz::Record record;
    try {
        record = Quel::Bson::from<fuzz::Record>(std::span<const uint8_t>(data, size));
    } catch (const std::exception&) {
        return 0; // refused: that is the defined outcome for bad bytes
    }
    std::vector<uint8_t> first = Quel::Bson::to(record);
    fuzz::Record again = Quel::Bson::from<fuzz::Record>(first);
    fuzz::check(Quel::Bson::to(again) == first, "a record read back writes the same bytes");
    return 0;
}
