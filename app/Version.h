/*
 * Gives the version as numbers and as text, which must agree.
 */
#pragma once

#define LAUNCHER_VERSION_NUMBERS 1, 0, 0, 0
#define LAUNCHER_VERSION_TEXT "1.0.0.0"
