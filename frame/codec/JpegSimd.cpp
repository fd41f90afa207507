#include "JpegSimd.h"

#ifdef KORVANE_JPEG_SSE2
#include <cpuid.h>

namespace {

struct Processor {
    bool sse2 = false;
    bool avx2 = false;
};

Processor Ask()
{
    Processor processor;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return processor;
    processor.sse2 = (d & bit_SSE2) != 0;
    // AVX2 wants the system to save the wide registers too, which it says in XCR0.
    if ((c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0)
        return processor;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    const bool systemSavesYmm = (low & 0x6) == 0x6;
    processor.avx2 = systemSavesYmm && __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2) != 0;
    return processor;
}

// Asked once as the program loads: a local static would bring the run time's guard for threads.
const Processor kProcessor = Ask();

} // namespace

bool ProcessorHasSse2()
{
    return kProcessor.sse2;
}

#ifdef KORVANE_JPEG_AVX2
bool ProcessorHasAvx2()
{
    return kProcessor.avx2;
}
#endif
#endif
