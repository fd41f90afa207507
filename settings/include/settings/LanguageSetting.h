#pragma once

// Where the player's choice of language is stored, below HKEY_CURRENT_USER.
inline constexpr wchar_t kLanguageKeyPath[] = L"\\Software\\Korvane";
inline constexpr wchar_t kLanguageValueName[] = L"LangCurrent";
