#include "win32/VariantConversion.h"

#include "win32/SystemFunction.h"
#include "win32/UniqueHandle.h"

#include <oleauto.h>

#include <cwctype>
#include <optional>

namespace {

// oleaut32 is loaded only when a text is converted: most programs never convert, and the
// library would cost every start its load time.
HRESULT SystemTextToInteger(const std::wstring& text, LONG* result)
{
    UniqueModule oleaut(LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    const auto convert = KORVANE_SYSTEM_FUNCTION(oleaut.get(), VarI4FromStr);
    if (!convert)
        return DISP_E_TYPEMISMATCH;
    // Declared to take a writable text, which it only reads.
    return convert(const_cast<OLECHAR*>(text.c_str()), LOCALE_USER_DEFAULT, 0, result);
}

int DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    c = static_cast<wchar_t>(std::towlower(c));
    // Gives 10 to 15 for letters whatever the base; the caller turns away digits too large for its
    // base.
    return (c >= L'a' && c <= L'f') ? c - L'a' + 10 : -1;
}

std::optional<std::int32_t> FrameTextToInteger(std::wstring_view text)
{
    while (!text.empty() && text.front() == L' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    // Tried after the sign, so "-$10" is read as -16.
    for (std::wstring_view prefix : {L"$", L"0x", L"0X", L"x", L"X"}) {
        if (text.starts_with(prefix)) {
            base = 16;
            text.remove_prefix(prefix.size());
            break;
        }
    }
    // A sign or prefix with no digits after it is no number.
    if (text.empty())
        return std::nullopt;
    // Hexadecimal digits may fill all 32 bits; a decimal number must fit the signed range.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (wchar_t c : text) {
        int digit = DigitValue(c);
        if (digit < 0 || static_cast<unsigned>(digit) >= base)
            return std::nullopt;
        value = value * base + static_cast<unsigned>(digit);
        // Checked after each digit, which keeps the value within 32 bits before the next
        // multiplication, so the 64-bit product can't overflow.
        if (value > limit)
            return std::nullopt;
    }
    // Negation wraps modulo 2^32: "-1" becomes 0xFFFFFFFF and then -1. "$FFFFFFFF" gives -1 as
    // well.
    auto result = static_cast<std::uint32_t>(negative ? 0 - value : value);
    return static_cast<std::int32_t>(result);
}

std::optional<std::int32_t> TruthValue(const std::wstring& text)
{
    // Case is ignored but nothing is trimmed: "TRUE" matches, " true" does not.
    if (CompareStringOrdinal(text.c_str(), -1, L"true", -1, TRUE) == CSTR_EQUAL)
        return 1;
    if (CompareStringOrdinal(text.c_str(), -1, L"false", -1, TRUE) == CSTR_EQUAL)
        return 0;
    return std::nullopt;
}

} // namespace

std::int32_t VariantTextToInteger(const std::wstring& text)
{
    LONG value = 0;
    HRESULT status = SystemTextToInteger(text, &value);
    if (SUCCEEDED(status))
        return value;
    // Comes before the fallbacks, so that a number out of range is reported as such and not as
    // unreadable text.
    if (status == DISP_E_OVERFLOW)
        throw EVariantOverflowError(L"Overflow while converting variant of type (UnicodeString) into type (Integer)");
    if (auto number = FrameTextToInteger(text))
        return *number;
    if (auto truth = TruthValue(text))
        return *truth;
    throw EVariantTypeCastError(L"Could not convert variant of type (UnicodeString) into type (Boolean)");
}
