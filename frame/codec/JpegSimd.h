#pragma once

// The decoder's wide paths, each in files of its own built for its instructions and chosen as the
// program runs: SSE2, which every processor that runs Windows 8 or later has, and AVX2 where the
// processor and the system have it. On any other processor, and in a build with
// KORVANE_JPEG_PLAIN, plain C++ paths give the same pixels; KORVANE_JPEG_NO_AVX2 leaves AVX2 out,
// so that the host's tests hold each path to the others.
#if (defined(__i386__) || defined(__x86_64__)) && !defined(KORVANE_JPEG_PLAIN)
#define KORVANE_JPEG_SSE2 1
bool ProcessorHasSse2();
#ifndef KORVANE_JPEG_NO_AVX2
#define KORVANE_JPEG_AVX2 1
bool ProcessorHasAvx2();
#endif
#endif
