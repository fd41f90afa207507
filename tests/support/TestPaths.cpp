#include "TestPaths.h"

#include <windows.h>

#include <stdexcept>

namespace {

TestPrograms programs;

} // namespace

std::filesystem::path FromCommandLine(const char* argument)
{
    std::string path = argument;
    if (!path.empty() && path.front() == '/')
        path = "Z:" + path;
    return std::filesystem::path(path).make_preferred();
}

const TestPrograms& Programs()
{
    return programs;
}

void SetPrograms(int argc, char** argv)
{
    if (argc < 3)
        throw std::runtime_error("usage: tests LAUNCHER GAME [PICTURE_FOLDER]");
    programs = {FromCommandLine(argv[1]), FromCommandLine(argv[2]),
                argc > 3 ? FromCommandLine(argv[3]) : std::filesystem::path()};
}

TempFolder::TempFolder()
{
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("korvane-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    RemoveFolder(path_);
}

void RemoveFolder(const std::filesystem::path& folder)
{
    // A program that the test started, the game for one, may still be ending and hold a file or
    // the folder itself (its working folder) open: the removal is tried again for a while.
    for (int attempt = 0; attempt < 40; ++attempt) {
        std::error_code failed;
        std::filesystem::remove_all(folder, failed);
        if (!failed)
            return;
        Sleep(50);
    }
}
