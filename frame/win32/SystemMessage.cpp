#include "win32/SystemMessage.h"

#include "win32/UniqueHandle.h"

namespace {

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

std::wstring WithoutTrailingStops(std::wstring text)
{
    // Spaces and control characters go too, since system texts end in a line break: "Access is
    // denied.\r\n" becomes "Access is denied".
    while (!text.empty() && (text.back() == L'.' || text.back() <= L' '))
        text.pop_back();
    return text;
}

std::wstring Joined(std::wstring_view what, const std::wstring& reason)
{
    std::wstring text(what);
    // A code without a text leaves the description alone, with no dangling colon.
    if (!reason.empty())
        text.append(L": ").append(reason);
    return text;
}

} // namespace

std::wstring SysErrorMessage(DWORD code)
{
    // Of any length: the system allocates the text, which is freed here.
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const UniqueLocalMemory owned(buffer);
    return WithoutTrailingStops(length ? std::wstring(buffer, length) : std::wstring());
}

std::wstring SysErrorMessage(DWORD code, std::wstring_view insert)
{
    // Trimmed once more, as the insert may itself end the text with a stop.
    return WithoutTrailingStops(FillInserts(SysErrorMessage(code), insert));
}

std::wstring FailureText(std::wstring_view what, DWORD code)
{
    return Joined(what, SysErrorMessage(code));
}

std::wstring FailureText(std::wstring_view what, DWORD code, std::wstring_view subject)
{
    return Joined(what, SysErrorMessage(code, subject));
}

std::wstring FillInserts(std::wstring_view text, std::wstring_view insert)
{
    std::wstring filled;
    for (std::size_t at = 0; at < text.size();) {
        // Both signs are copied and passed together, so the 1 in "%%1" is not taken for a
        // placeholder.
        if (text[at] == L'%' && at + 1 < text.size() && text[at + 1] == L'%') {
            filled += L"%%";
            at += 2;
        } else if (text[at] == L'%' && at + 1 < text.size() && IsDigit(text[at + 1]) && text[at + 1] != L'0') {
            // One or two digits, and each number from 1 up gets the same insert; "%0" stays as it
            // is.
            at += 2;
            if (at < text.size() && IsDigit(text[at]))
                ++at;
            if (at < text.size() && text[at] == L'!') {
                // A format after the number is dropped: in "%1!s!" the closing mark is at 4, so
                // reading goes on at 5. Without a closing mark the text is kept.
                const std::size_t end = text.find(L'!', at + 1);
                if (end != std::wstring_view::npos)
                    at = end + 1;
            }
            filled += insert;
        } else {
            filled += text[at++];
        }
    }
    return filled;
}
