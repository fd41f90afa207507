/*
 * Reads and writes whole files in binary mode, so that line ends reach the tests unchanged and
 * byte counts match the disk.
 */
#include "FileBytes.h"

#include <fstream>
#include <sstream>

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
