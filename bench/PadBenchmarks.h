#pragma once

#include <string>

// The CPU time the launcher uses while it waits, with a game pad connected and untouched (once the
// system lists one); 0 when it was measured, 1 when not.
int IdleWithAPad(const std::wstring& launcher);

// The CPU time the launcher and the least window registered for the same raw input (floor) each
// use in turn while the tests' virtual pad, plugged in as a DualShock 4, sends its report 250
// times a second untouched, as a PlayStation pad does: rounds of 10 s each, with the medians and
// their ratio; 0 when they were measured, 1 when not.
int StreamingPadCost(const std::wstring& launcher, const std::wstring& floor, int rounds);
