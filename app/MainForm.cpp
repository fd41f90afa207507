/*
 * Selects the stored language in the list when the form is created, and on the button's click
 * launches the game with the selected one's code. Codes and list positions are translated through
 * the language table alone, so the list must keep that table's order.
 */
#include "MainForm.h"

#include "LanguageTable.h"
#include "launch/LaunchSequence.h"
#include "settings/LanguageSetting.h"
#include "settings/RegistryValueAccess.h"
#include "win32/Registry.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TFormHost& host, const TFormDescription<TMainForm>& description)
    : TForm(host, description),
      Button1(&FindComponent<TButton>(L"Button1")),
      Label1(&FindComponent<TLabel>(L"Label1")),
      Image1(&FindComponent<TImage>(L"Image1")),
      Language(&FindComponent<TComboBoxEx>(L"Language"))
{
}

void TMainForm::FormCreate(TObject&)
{
    const RegistryValue defaultCode = std::wstring(kDefaultLanguageCode);
    const auto storeDefault = [&] {
        WriteRegistryValue(HKEY_CURRENT_USER, kLanguageKeyPath, kLanguageValueName, RegistryDataKind::String,
                           defaultCode);
    };
    {
        // Only a key that is really missing means a first run: a key that exists but refuses full
        // access still holds the player's choice, which the default must not overwrite.
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        if (!registry.OpenKey(kLanguageKeyPath, false) && registry.LastStatus() == ERROR_FILE_NOT_FOUND)
            storeDefault();
    }
    // Position 0 is the default "int" and stays selected when the stored code is empty or not in
    // the table.
    Language->SetItemIndex(0);
    const std::wstring stored =
        RegistryValueAsText(ReadRegistryValue(HKEY_CURRENT_USER, kLanguageKeyPath, kLanguageValueName));
    if (stored.empty()) {
        storeDefault();
        return;
    }
    // A stored "fra" selects position 2; an unknown code is left in the registry as it is.
    if (auto position = LanguagePositionOf(stored))
        Language->SetItemIndex(*position);
}

void TMainForm::Button1Click(TObject&)
{
    LaunchGame(std::wstring(LanguageCodeAt(Language->ItemIndex())));
    Close();
}
