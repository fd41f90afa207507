#include "Keyboard.h"

#include "LauncherProcess.h"

#include <gtest/gtest.h>

#include <vector>

void PressKeys(HWND foreground, std::initializer_list<WORD> keys)
{
    SetForegroundWindow(foreground);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == foreground; })) << "the keys' window is not in front";
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
