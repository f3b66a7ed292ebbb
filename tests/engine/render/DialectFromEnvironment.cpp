// The render suite runs twice under ctest: as it is (desktop GL 3.3) and with HANDHOLD_TEST_GLES set,
// when every test draws through GL ES 3.0, the phone's dialect. The dialect is chosen before any
// context is made, so here, before the tests start.

#include "engine/platform/GraphicsApi.h"

#include <cstdlib>

namespace {

[[maybe_unused]] const bool kDialectChosen = [] {
    if (const char* es = std::getenv("HANDHOLD_TEST_GLES"); es && *es && *es != '0') {
        engine::setGlDialect(engine::GlDialect::Es);
    }
    return true;
}();

} // namespace
