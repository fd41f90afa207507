#include "Keyboard.h"

#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <vector>

bool BringToFront(HWND window, DWORD milliseconds)
{
    // Zero makes the first poll ask at once.
    ULONGLONG nextRequest = 0;
    return PumpUntil(
        [&] {
            if (GetForegroundWindow() == window)
                return true;
            if (const ULONGLONG now = GetTickCount64(); now >= nextRequest) {
                SetForegroundWindow(window);
                nextRequest = now + 1000;
            }
            return false;
        },
        milliseconds);
}

AnotherProgram::AnotherProgram()
    : window_(CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr))
{
    EXPECT_TRUE(BringToFront(window_.get()));
}

void PressKeys(HWND foreground, std::initializer_list<WORD> keys)
{
    EXPECT_TRUE(BringToFront(foreground)) << "the keys' window is not in front";
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    // Ctrl and A go out as Ctrl down, A down, A up, Ctrl up, in one SendInput call so that no
    // other input falls between them.
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
