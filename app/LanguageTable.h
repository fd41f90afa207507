#pragma once

#include <array>
#include <optional>
#include <string_view>

// The languages the player can choose, in list order: the list position is the link between
// the caption shown and the code stored and handed to the game.
struct LanguageRow {
    const wchar_t* caption;
    std::wstring_view code;
};

inline constexpr std::array<LanguageRow, 6> kLanguageTable{{
    {L"English", L"int"},
    {L"German", L"deu"},
    {L"French", L"fra"},
    {L"Spanish", L"esn"},
    {L"Italian", L"ita"},
    {L"Japanese", L"jpn"},
}};

inline constexpr std::wstring_view kDefaultLanguageCode = L"int";

// The code of a list position; the default for any other position, "no selection" (-1) included.
constexpr std::wstring_view LanguageCodeAt(int position)
{
    if (position < 0 || position >= static_cast<int>(kLanguageTable.size()))
        return kDefaultLanguageCode;
    return kLanguageTable[static_cast<std::size_t>(position)].code;
}

// The list position of a code, compared exactly (case and blanks count).
constexpr std::optional<int> LanguagePositionOf(std::wstring_view code)
{
    for (std::size_t i = 0; i < kLanguageTable.size(); ++i)
        if (kLanguageTable[i].code == code)
            return static_cast<int>(i);
    return std::nullopt;
}
