#include "window/Controls.h"

#include "WindowClass.h"
#include "win32/Exception.h"
#include "win32/GdiGuards.h"
#include "win32/SystemMessage.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr wchar_t kImageClass[] = L"TImage";
// What a drop-down list's frame usually adds around its selection field's item height, and the
// border around its open list, in pixels.
constexpr int kComboFieldFrame = 6;
constexpr int kOpenListBorder = 2;

HWND CreateChild(const wchar_t* windowClass, const wchar_t* text, DWORD style, const TControlPlace& place,
                 int height, void* parameter = nullptr)
{
    HWND window = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, place.bounds.left,
                                  place.bounds.top, place.bounds.right - place.bounds.left, height, place.parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)),
                                  place.instance, parameter);
    if (!window)
        throw Exception(FailureText(L"Cannot create the window's controls", GetLastError()));
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(place.font), FALSE);
    return window;
}

int HeightOf(const RECT& bounds)
{
    return bounds.bottom - bounds.top;
}

SIZE TextExtent(HFONT font, const wchar_t* text)
{
    WindowDc dc(nullptr);
    SelectedObject selected(dc.get(), font);
    RECT extent{};
    DrawTextW(dc.get(), text, -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {extent.right, extent.bottom};
}

} // namespace

TLabel::TLabel(const TComponentSettings& settings, const TControlPlace& place) : TControl(settings)
{
    const SIZE text = TextExtent(place.font, settings.text);
    TControlPlace fitted = place;
    fitted.bounds.right = place.bounds.left + text.cx;
    fitted.bounds.bottom = place.bounds.top + text.cy;
    handle_ = CreateChild(WC_STATICW, settings.text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, fitted, text.cy);
}

TButton::TButton(const TComponentSettings& settings, const TControlPlace& place) : TControl(settings)
{
    // BS_NOTIFY: the button tells the form when it takes the focus.
    handle_ = CreateChild(WC_BUTTONW, settings.text, BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, place,
                          HeightOf(place.bounds));
}

void TButton::Click()
{
    if (OnClick)
        OnClick(*this);
}

TComboBoxEx::TComboBoxEx(const TComponentSettings& settings, const TControlPlace& place) : TControl(settings)
{
    // A drop-down combo's window height is that of its open list; the closed field's height
    // follows from the item height of the selection field, set below.
    const int itemHeight = place.scale(settings.itemHeight);
    const int listHeight = settings.dropDownCount * itemHeight + kOpenListBorder;
    handle_ = CreateChild(WC_COMBOBOXEXW, nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, place,
                          HeightOf(place.bounds) + listHeight);
    HWND combo = reinterpret_cast<HWND>(SendMessageW(handle_, CBEM_GETCOMBOCONTROL, 0, 0));
    SendMessageW(combo, CB_SETITEMHEIGHT, 0, itemHeight);
    SendMessageW(combo, CB_SETMINVISIBLE, static_cast<WPARAM>(settings.dropDownCount), 0);
    // The closed field is its item height plus the combo's own frame, which does not grow with
    // the text: the height is set for the usual frame, and set again if the real one differs.
    const int fieldHeight = HeightOf(place.bounds);
    SendMessageW(handle_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight - kComboFieldFrame);
    RECT closed{};
    GetWindowRect(handle_, &closed);
    if (const int frame = HeightOf(closed) - (fieldHeight - kComboFieldFrame); frame != kComboFieldFrame)
        SendMessageW(handle_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight - frame);
    for (const wchar_t* item : settings.items) {
        COMBOBOXEXITEMW entry{};
        entry.mask = CBEIF_TEXT;
        entry.iItem = -1;
        entry.pszText = const_cast<wchar_t*>(item);
        SendMessageW(handle_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&entry));
    }
}

int TComboBoxEx::ItemIndex() const
{
    return static_cast<int>(SendMessageW(handle_, CB_GETCURSEL, 0, 0));
}

void TComboBoxEx::SetItemIndex(int index)
{
    SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TComboBoxEx::Step(int by)
{
    const int last = static_cast<int>(SendMessageW(handle_, CB_GETCOUNT, 0, 0)) - 1;
    const int index = ItemIndex();
    const int next = index < 0 ? 0 : std::clamp(index + by, 0, last);
    if (last >= 0 && next != index)
        SetItemIndex(next);
}

TImage::TImage(const TComponentSettings& settings, const TControlPlace& place) : TControl(settings)
{
    // A picture that cannot be shown is no reason to keep the window from the user: the form
    // reports why once it is whole, whatever the failure (the decoder's own, or memory that a
    // large picture needs), and the control stays empty.
    try {
        picture_.LoadFromResource(place.instance, settings.picture);
    } catch (...) {
        loadFailure_ = std::current_exception();
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = place.instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kImageClass;
    RegisterWindowClass(windowClass);
    handle_ = CreateChild(kImageClass, nullptr, 0, place, HeightOf(place.bounds), this);
}

LRESULT CALLBACK TImage::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    auto* image = WindowOwner<TImage>(window, message, lParam);
    if (message == WM_PAINT && image) {
        image->Paint();
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1; // the picture covers the whole control
    return DefWindowProcW(window, message, wParam, lParam);
}

void TImage::Paint() noexcept
{
    PaintDc dc(handle_);
    RECT client{};
    GetClientRect(handle_, &client);
    // Whatever goes wrong here (memory, above all), the control is left empty, not half drawn.
    try {
        if (!picture_.Empty()) {
            const SIZE size = picture_.Size();
            if (client.right == size.cx && client.bottom == size.cy)
                picture_.Draw(dc.get(), dc.Area());
            else
                picture_.StretchDraw(dc.get(), client);
            return;
        }
    } catch (...) {
        picture_.Clear();
    }
    FillRect(dc.get(), &client, GetSysColorBrush(COLOR_BTNFACE));
}
