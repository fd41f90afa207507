#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

// The small disk that CTest mounts for a test program (small-disk.sh) and names in
// KORVANE_SMALL_DISK: its folder KorvaneRuvelGame/config is the disk. Nothing where mounting is
// not allowed here.
std::optional<std::filesystem::path> SmallDisk();

// Fills the disk that folder lies on with files in folder, a page at a time, then removes as
// many pages as roomLeft bytes take.
void FillDiskLeaving(const std::filesystem::path& folder, std::size_t roomLeft);
