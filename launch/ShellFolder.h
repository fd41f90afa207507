#pragma once

#include <string>

// The current user's path of a shell folder (a CSIDL); empty when the system has none.
std::wstring GetShellFolderPath(int folderId);
