// Stands in for the game in tests: records where and how it was started, one UTF-8 line
// "folder|command line" appended to game-starts.txt in its working folder, then ends. Started
// with the argument "hold" (by a test, as an earlier launch would have started it), it records
// nothing and runs until its standard input ends. Started by a launcher while a test keeps its
// games running (KeptGames), it records its start and runs until the test lets them go or ends.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// The games are kept by the test whose process id KORVANE_GAMES_KEPT_BY holds.
void RunWhileKept()
{
    wchar_t test[16] = {};
    if (GetEnvironmentVariableW(L"KORVANE_GAMES_KEPT_BY", test, 16) == 0)
        return;
    const std::wstring released = std::wstring(L"Local\\KorvaneTests.GamesLetGo.") + test;
    HANDLE waits[] = {OpenEventW(SYNCHRONIZE, FALSE, released.c_str()),
                      OpenProcess(SYNCHRONIZE, FALSE, std::wcstoul(test, nullptr, 10))};
    if (waits[0] && waits[1])
        WaitForMultipleObjects(2, waits, FALSE, INFINITE);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && std::wcscmp(argv[1], L"hold") == 0) {
        char byte = 0;
        DWORD read = 0;
        while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &read, nullptr) && read > 0) {
        }
        return 0;
    }
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    const std::wstring line = std::wstring(folder) + L"|" + GetCommandLineW() + L"\n";
    std::string bytes(static_cast<size_t>(line.size() * 3), '\0');
    bytes.resize(
        static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(),
                                                static_cast<int>(bytes.size()), nullptr, nullptr)));
    HANDLE record = CreateFileW(L"game-starts.txt", FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (record == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(record, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(record);
    RunWhileKept();
    return 0;
}
