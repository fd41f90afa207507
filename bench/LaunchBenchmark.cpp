// Times launches from the click on "Launch" to the game's start and to the launcher's end, for two
// launchers in turn (each goes first in every other pair), and prints each one's medians and the
// first less the second, launch by launch (median, and mean with its standard error). Each
// launcher has an installation of its own below FOLDER, with the stand-in game GAME, which notes
// when it starts; both engine files hold the same 300 lines before every launch. The per-user
// file lies in a "My Games" folder that the benchmark makes in the Documents folder and removes
// again, so there must be none. A launch that starts no game or whose launcher does not end
// within 10 seconds is a failed run: reported, and the exit code is 1.
//   LaunchBenchmark LAUNCHER OTHER_LAUNCHER GAME FOLDER [RUNS]
#include "PairedFigures.h"
#include "VisibleWindow.h"

#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr ULONGLONG kTimeLimitMs = 10000;

std::string EngineFile()
{
    std::string text = "[Engine.Engine]\r\nLanguage=int\r\nbUseSound=True\r\n[Core.System]\r\n";
    for (int line = 0; line < 300; ++line)
        text += "Paths=..\\KorvaneRuvelGame\\Content\\Package" + std::to_string(line) + "\r\n";
    return text;
}

void Write(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

fs::path UserEngineFile()
{
    wchar_t documents[MAX_PATH + 1] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents);
    return fs::path(documents) / "My Games" / "UnrealEngine3" / "KorvaneRuvelGame" / "Config" /
           "KorvaneRuvelEngine.ini";
}

// The times of one launch from posting the click to the button, in ms.
struct Launch {
    double toGame; // to the game's first instruction
    double toExit; // to the launcher's end
};

// One launch; none when the launcher shows no window, does not end or starts no game in time.
std::optional<Launch> LaunchOnce(const fs::path& installation)
{
    const fs::path binaries = installation / "Binaries";
    const std::string engine = EngineFile();
    Write(UserEngineFile(), engine);
    Write(installation / "KorvaneRuvelGame" / "config" / "KorvaneRuvelEngine.ini", engine);
    fs::remove(binaries / "game-started.txt");

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const std::wstring program = (binaries / "KorvaneLauncher.exe").wstring();
    if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, binaries.c_str(), &startup,
                        &process)) {
        std::fwprintf(stderr, L"%ls cannot be started (error %lu)\n", program.c_str(), GetLastError());
        return std::nullopt;
    }
    CloseHandle(process.hThread);
    const ULONGLONG deadline = GetTickCount64() + kTimeLimitMs;
    HWND window = nullptr;
    while (!window && GetTickCount64() < deadline) {
        WaitForInputIdle(process.hProcess, 100);
        window = VisibleWindowOf(process.dwProcessId);
    }
    HWND button = window ? FindWindowExW(window, nullptr, L"Button", nullptr) : nullptr;
    std::optional<Launch> milliseconds;
    if (button) {
        WaitForInputIdle(process.hProcess, 10000);
        LARGE_INTEGER clicked, frequency;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&clicked);
        PostMessageW(button, BM_CLICK, 0, 0);
        const bool ended = WaitForSingleObject(process.hProcess, kTimeLimitMs) == WAIT_OBJECT_0;
        LARGE_INTEGER exited;
        QueryPerformanceCounter(&exited);
        long long started = 0;
        while (GetTickCount64() < deadline + kTimeLimitMs && !(std::ifstream(binaries / "game-started.txt") >> started))
            Sleep(1);
        const auto since = [&](long long counter) {
            return static_cast<double>(counter - clicked.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
        };
        if (started && ended)
            milliseconds = Launch{since(started), since(exited.QuadPart)};
    }
    if (!milliseconds)
        std::fwprintf(stderr, L"%ls started no game or did not end\n", program.c_str());
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    return milliseconds;
}

fs::path Installation(const fs::path& folder, const wchar_t* name, const fs::path& launcher, const fs::path& game)
{
    const fs::path installation = folder / name;
    fs::remove_all(installation);
    fs::create_directories(installation / "Binaries");
    fs::copy_file(launcher, installation / "Binaries" / "KorvaneLauncher.exe");
    fs::copy_file(game, installation / "Binaries" / "KorvaneRuvel.exe");
    return installation;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 5) {
        std::fwprintf(stderr, L"usage: LaunchBenchmark LAUNCHER OTHER_LAUNCHER GAME FOLDER [RUNS]\n");
        return 2;
    }
    const int runs = argc > 5 ? std::max(1, static_cast<int>(std::wcstol(argv[5], nullptr, 10))) : 20;
    const fs::path myGames = UserEngineFile().parent_path().parent_path().parent_path().parent_path();
    if (fs::exists(myGames)) {
        std::fwprintf(stderr, L"%ls exists: the benchmark makes its own\n", myGames.c_str());
        return 2;
    }
    const fs::path first = Installation(argv[4], L"first", argv[1], argv[3]);
    const fs::path second = Installation(argv[4], L"second", argv[2], argv[3]);

    std::vector<double> firstTimes, secondTimes, firstExits, secondExits;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        std::optional<Launch> one, other;
        if (i % 2 == 0) {
            one = LaunchOnce(first);
            other = LaunchOnce(second);
        } else {
            other = LaunchOnce(second);
            one = LaunchOnce(first);
        }
        if (!one || !other) {
            ++failed;
            continue;
        }
        firstTimes.push_back(one->toGame);
        secondTimes.push_back(other->toGame);
        firstExits.push_back(one->toExit);
        secondExits.push_back(other->toExit);
    }
    fs::remove_all(myGames);
    if (firstTimes.empty()) {
        std::fwprintf(stderr, L"no run succeeded\n");
        return 1;
    }
    std::printf("launches each:             %d (alternating)\n", runs);
    PrintPairedTimes("click to game, median:", "first", "second", "first less second:", firstTimes, secondTimes);
    PrintPairedTimes("click to exit, median:", "first", "second", "first less second:", firstExits, secondExits);
    if (failed) {
        std::printf("failed runs:               %d (left out of the medians)\n", failed);
        return 1;
    }
    return 0;
}
