// Mesa's software rasteriser and its LLVM JIT keep allocations until the process ends; the leak
// checker of the sanitize preset reads this hook. Only the GL driver's libraries are named, so a
// leak of ours still fails the tests.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n";
}
