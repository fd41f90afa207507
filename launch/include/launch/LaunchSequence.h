#pragma once

#include <string>

// What "Launch" does with the chosen language's code: stores it as the player's choice, writes
// it into the game's per-user and installation engine files, and starts the game. Raises
// Exception, before it touches anything, while this installation's game runs or another launcher
// of it is starting the game, and when the choice cannot be stored or the game cannot be started;
// a failed write of an engine file is no reason to stop.
void LaunchGame(const std::wstring& code);
