// Decodes each picture given, many times, with the launcher's decoder and with libjpeg-turbo,
// both into rows of blue, green and red bytes, and prints the best time of each and their ratio,
// and the most memory that the launcher's decoder holds while it decodes, the rows aside:
//   DecoderBenchmark RUNS PICTURE...
#include "codec/JpegDecoder.h"
#include "codec/JpegError.h"

#include <jpeglib.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

// Every allocation of the program is counted, so that a decode's most held memory is known.
namespace {
std::size_t heldBytes = 0;
std::size_t mostHeldBytes = 0;
} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    heldBytes += malloc_usable_size(block);
    mostHeldBytes = std::max(mostHeldBytes, heldBytes);
    return block;
}

void operator delete(void* block) noexcept
{
    if (block)
        heldBytes -= malloc_usable_size(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void DecodeOurs(const Bytes& jpeg, Bytes& rows)
{
    DecodeJpeg(jpeg, [&rows](int width, int height) {
        const int stride = (width * 3 + 3) & ~3;
        rows.resize(static_cast<std::size_t>(stride) * height);
        return TPixelRows{rows.data(), stride};
    });
}

// With libjpeg's defaults (the accurate integer transform, triangle-weighted upsampling), as djpeg decodes.
void DecodeTheirs(const Bytes& jpeg, Bytes& rows)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const std::size_t stride = (info.output_width * 3 + 3) & ~3u;
    rows.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

template <typename Decode>
double BestMilliseconds(int runs, const Bytes& jpeg, Decode decode)
{
    Bytes rows;
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        decode(jpeg, rows);
        best =
            std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The most that one decode holds beyond the rows, which an earlier decode has made.
std::size_t MostHeldKilobytes(const Bytes& jpeg)
{
    Bytes rows;
    DecodeOurs(jpeg, rows);
    const std::size_t before = heldBytes;
    mostHeldBytes = before;
    DecodeOurs(jpeg, rows);
    return (mostHeldBytes - before + 1023) / 1024;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: DecoderBenchmark RUNS PICTURE...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::printf("best of %d runs, each picture decoded in turn by both\n", runs);
    std::printf("%-28s %10s %14s %7s %10s\n", "picture", "ours (ms)", "libjpeg (ms)", "ratio", "held (KB)");
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const Bytes jpeg = ReadFile(argv[i]);
        try {
            double ours = 1e9;
            double theirs = 1e9;
            // Alternating rounds, so that neither gains from a quieter moment of the machine.
            for (int round = 0; round < 5; ++round) {
                ours = std::min(ours, BestMilliseconds(runs / 5 + 1, jpeg, DecodeOurs));
                theirs = std::min(theirs, BestMilliseconds(runs / 5 + 1, jpeg, DecodeTheirs));
            }
            const char* slash = std::strrchr(argv[i], '/');
            const char* name = slash ? slash + 1 : argv[i];
            std::printf("%-28s %10.3f %14.3f %7.2f %10zu\n", name, ours, theirs, ours / theirs,
                        MostHeldKilobytes(jpeg));
        } catch (const EJpegError& error) {
            std::printf("%s: %s\n", argv[i], error.what());
            status = 1;
        }
    }
    return status;
}
