/*
 * Describes the launcher's window as constant data: its size, font, four controls and the handlers
 * for its creation and the button's click. The component rows take the list entries from
 * kLanguageTable. The window record at the end points at those rows, and its pad entry names two
 * of them by their .name texts, so renaming a row means changing both.
 */
#include "MainFormDescription.h"

#include "LanguageTable.h"

namespace {

// Keeps the table's order, so a list index also suits LanguageCodeAt: index 2 shows French and
// gives fra.
constexpr auto kLanguageCaptions = [] {
    std::array<const wchar_t*, kLanguageTable.size()> captions{};
    for (std::size_t i = 0; i < kLanguageTable.size(); ++i)
        captions[i] = kLanguageTable[i].caption;
    return captions;
}();

// Laid out as a form file lays out its components, a line or two each.
// clang-format off
const TComponentDescription<TMainForm> kComponents[] = {
    {{.make = MakeControl<TLabel>, .name = L"Label1", .left = 8, .top = 231, .width = 112, .height = 16,
      .text = L"Select Language:"}},
    {{.make = MakeControl<TImage>, .name = L"Image1", .left = -1, .top = 0, .width = 554, .height = 225,
      .picture = L"IMAGE1"}},
    {{.make = MakeControl<TButton>, .name = L"Button1", .left = 469, .top = 231, .width = 75, .height = 25,
      .text = L"Launch", .tabOrder = 0},
     &TMainForm::Button1Click},
    {{.make = MakeControl<TComboBoxEx>, .name = L"Language", .left = 126, .top = 231, .width = 145, .height = 25,
      .items = kLanguageCaptions, .tabOrder = 1, .itemHeight = 16, .dropDownCount = 15}},
};

} // namespace

// The picture starts at -1 and is 554 wide, so it overhangs the client width of 552 by one pixel
// on each side.
const TFormDescription<TMainForm> kMainFormDescription{
    .window = {.className = L"TMainForm", .caption = L"Korvane : Launcher", .clientWidth = 552,
               .clientHeight = 268, .fontName = L"System", .fontHeight = -13, .designTextHeight = 16},
    .onCreate = &TMainForm::FormCreate,
    .components = kComponents,
    .pad = {.list = L"Language", .button = L"Button1"},
};
// clang-format on
