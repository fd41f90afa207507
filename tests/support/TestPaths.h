#pragma once

#include "FileBytes.h"

#include <filesystem>
#include <string>

// The programs under test, as the test's command line names them (Linux paths, seen by Wine
// through its Z: drive).
struct TestPrograms {
    std::filesystem::path launcher;
    std::filesystem::path game;
    std::filesystem::path pictures; // the reference pictures, when a third argument names their folder
};
const TestPrograms& Programs();
// A path the test's command line gives: a Linux path is reached through Wine's Z: drive.
std::filesystem::path FromCommandLine(const char* argument);
void SetPrograms(int argc, char** argv);

// Removes the folder and all it holds, waiting a while for the programs that still hold them.
void RemoveFolder(const std::filesystem::path& folder);

// A fresh folder below the prefix's temporary folder, removed with its contents at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
