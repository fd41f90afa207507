/*
 * Finds the small disk through the environment and fills it to leave a chosen room. Page files are
 * numbered from 0, and the first one that comes out short shows that the disk is full.
 */
#include "SmallDisk.h"

#include "FileBytes.h"
#include "TestPaths.h"

#include <cstdlib>
#include <string>

std::optional<std::filesystem::path> SmallDisk()
{
    const char* disk = std::getenv("KORVANE_SMALL_DISK");
    if (!disk || !std::filesystem::exists(FromCommandLine(disk) / "KorvaneRuvelGame" / "config" / "mounted"))
        return std::nullopt;
    return FromCommandLine(disk);
}

void FillDiskLeaving(const std::filesystem::path& folder, std::size_t roomLeft)
{
    constexpr std::size_t kPage = 4096;
    std::filesystem::create_directories(folder);
    int pages = 0;
    for (;; ++pages) {
        const auto page = folder / std::to_string(pages);
        WriteFileBytes(page, std::string(kPage, 'f'));
        if (std::filesystem::file_size(page) != kPage) {
            std::filesystem::remove(page);
            break;
        }
    }
    // Room is rounded up to whole pages: 5000 bytes free two, 0 frees none. The highest numbers go
    // first.
    for (std::size_t freed = 0; freed < roomLeft; freed += kPage)
        std::filesystem::remove(folder / std::to_string(--pages));
}
