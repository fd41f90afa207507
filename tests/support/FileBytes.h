#pragma once

#include <filesystem>
#include <string>

// A whole file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// Writes the bytes as the whole file, making its folders first.
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
