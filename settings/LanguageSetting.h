#pragma once

#include <string_view>

// Where the player's choice of language is stored, below HKEY_CURRENT_USER.
inline constexpr std::wstring_view kLanguageKeyPath = L"\\Software\\Korvane";
inline constexpr wchar_t kLanguageValueName[] = L"LangCurrent";
