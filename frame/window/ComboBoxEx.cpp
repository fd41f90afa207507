#include "window/ComboBoxEx.h"

#include "ChildWindow.h"

#include <commctrl.h>

namespace {

// What a drop-down list's frame usually adds around its selection field's item height, and the
// border around its open list, in pixels.
constexpr int kComboFieldFrame = 6;
constexpr int kOpenListBorder = 2;

} // namespace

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
    // The combo's own frame around the field does not grow with the text: the height is set for
    // the usual frame, and set again if the real one differs.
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
    // As the arrow keys step it: the list then tells its parent and screen readers what they do.
    HWND combo = reinterpret_cast<HWND>(SendMessageW(handle_, CBEM_GETCOMBOCONTROL, 0, 0));
    for (; by != 0; by += by < 0 ? 1 : -1)
        SendMessageW(combo, WM_KEYDOWN, by < 0 ? VK_UP : VK_DOWN, 0);
}
