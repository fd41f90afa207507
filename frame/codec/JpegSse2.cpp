#include "JpegSse2.h"

#ifdef KORVANE_JPEG_SSE2
#include <cpuid.h>

namespace {
// Asked once as the program loads: a local static would bring the run time's guard for threads.
const bool kHasSse2 = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) && (d & bit_SSE2) != 0;
}();
} // namespace

bool ProcessorHasSse2()
{
    return kHasSse2;
}
#endif
