#include "JpegSse2.h"

#ifdef KORVANE_JPEG_SSE2
#include <cpuid.h>

bool ProcessorHasSse2()
{
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return __get_cpuid(1, &a, &b, &c, &d) && (d & bit_SSE2) != 0;
    }();
    return has;
}
#endif
