#include "settings/RegistryValueAccess.h"

#include "support/Raises.h"
#include "support/ScratchKey.h"
#include "support/TestName.h"
#include "win32/Exception.h"
#include "win32/Registry.h"
#include "win32/SystemMessage.h"
#include "win32/VariantConversion.h"

#include <gtest/gtest.h>

#include <functional>

#include <vector>

namespace {

// Lowest byte first, as REG_DWORD is stored: 1234 is 0x04D2 and gives D2 04 00 00.
std::vector<BYTE> Dword(std::uint32_t value)
{
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

// The kind asks for a registry type and the value may be of the other sort, text for an integer or
// the reverse; the last two fields are what must be found in the registry.
struct WriteCase {
    const char* what;
    RegistryDataKind kind;
    RegistryValue value;
    DWORD storedType;
    std::vector<BYTE> storedData;
};

const WriteCase kWriteCases[] = {
    {"code as string", RegistryDataKind::String, std::wstring(L"int"), REG_SZ, Utf16Bytes(L"int")},
    {"empty string", RegistryDataKind::String, std::wstring(), REG_SZ, Utf16Bytes(L"")},
    {"integer as string", RegistryDataKind::String, std::int32_t{42}, REG_SZ, Utf16Bytes(L"42")},
    {"zero as string", RegistryDataKind::String, std::int32_t{0}, REG_SZ, Utf16Bytes(L"0")},
    {"largest integer as string", RegistryDataKind::String, std::int32_t{2147483647}, REG_SZ,
     Utf16Bytes(L"2147483647")},
    {"negative integer as string", RegistryDataKind::String, std::int32_t{-2147483647 - 1}, REG_SZ,
     Utf16Bytes(L"-2147483648")},
    {"expandable string unexpanded", RegistryDataKind::ExpandString, std::wstring(L"%TEMP%"), REG_EXPAND_SZ,
     Utf16Bytes(L"%TEMP%")},
    {"integer", RegistryDataKind::Integer, std::int32_t{-1}, REG_DWORD, Dword(0xFFFFFFFF)},
    {"decimal text as integer", RegistryDataKind::Integer, std::wstring(L"1234"), REG_DWORD, Dword(1234)},
    {"blank signed text as integer", RegistryDataKind::Integer, std::wstring(L"  -17"), REG_DWORD,
     Dword(static_cast<std::uint32_t>(-17))},
    {"dollar hexadecimal as integer", RegistryDataKind::Integer, std::wstring(L"$1F"), REG_DWORD, Dword(0x1F)},
    {"0x hexadecimal as integer", RegistryDataKind::Integer, std::wstring(L"0xFFFFFFFF"), REG_DWORD, Dword(0xFFFFFFFF)},
    {"x hexadecimal as integer", RegistryDataKind::Integer, std::wstring(L"x10"), REG_DWORD, Dword(16)},
    {"true as integer", RegistryDataKind::Integer, std::wstring(L"True"), REG_DWORD, Dword(1)},
    {"false as integer", RegistryDataKind::Integer, std::wstring(L"false"), REG_DWORD, Dword(0)},
    {"text as binary, one byte a character",
     RegistryDataKind::Binary,
     std::wstring(L"A\x00FF\x0100", 3),
     REG_BINARY,
     {0x41, 0xFF, 0x00}},
    {"empty text as binary", RegistryDataKind::Binary, std::wstring(), REG_BINARY, {}},
};

class WriteRegistryValueTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteRegistryValueTest, StoresTheValueUnderTheKind)
{
    ScratchKey key;
    const WriteCase& c = GetParam();
    // An integer is already stored under the name, so the write has to replace the type as well as
    // the data.
    const DWORD previous = 7;
    key.Set(L"v", REG_DWORD, &previous, sizeof(previous));
    WriteRegistryValue(HKEY_CURRENT_USER, key.Path(), L"v", c.kind, c.value);
    auto stored = key.Get(L"v");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, c.storedType);
    EXPECT_EQ(stored->data, c.storedData);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WriteRegistryValueTest, testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return TestName(info.param.what); });

// Unknown takes its type from the value already there: the old text was expandable, so the new one
// is too. Without a stored value there is nothing to take it from, which the next test covers.
TEST(WriteRegistryValue, UnknownKindKeepsTheStoredKind)
{
    ScratchKey key;
    key.SetString(L"v", L"old", REG_EXPAND_SZ);
    WriteRegistryValue(HKEY_CURRENT_USER, key.Path(), L"v", RegistryDataKind::Unknown, std::wstring(L"%new%"));
    auto stored = key.Get(L"v");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(stored->data, Utf16Bytes(L"%new%"));
}

TEST(WriteRegistryValue, KindsWithoutARegistryTypeStoreNothingButCreateTheKey)
{
    for (auto kind :
         {RegistryDataKind::Unknown, static_cast<RegistryDataKind>(5), static_cast<RegistryDataKind>(255)}) {
        ScratchKey key;
        const std::wstring path = key.Path() + L"\\new";
        EXPECT_EQ(MessageRaisedBy<Exception>(
                      [&] { WriteRegistryValue(HKEY_CURRENT_USER, path, L"v", kind, std::wstring(L"int")); }),
                  SysErrorMessage(ERROR_CANTWRITE));
        EXPECT_EQ(key.SubkeyCount(), 1u);
        EXPECT_THROW(ReadRegistryValue(HKEY_CURRENT_USER, path, L"v"), Exception);
    }
}

TEST(WriteRegistryValue, TextsThatAreNoIntegerRaiseTheConversionErrors)
{
    ScratchKey key;
    key.SetString(L"v", L"kept");
    // Gives back a callable instead of writing at once, because MessageRaisedBy has to make the
    // call itself to catch the exception.
    const auto write = [&](const wchar_t* text) {
        return [&key, text] {
            WriteRegistryValue(HKEY_CURRENT_USER, key.Path(), L"v", RegistryDataKind::Integer, std::wstring(text));
        };
    };
    // The whole text must convert: "12abc" is not cut to 12, and "0x" has no digits. "yes" is not
    // taken for a truth value as "True" is. The message names Boolean although an Integer was
    // asked for.
    for (const wchar_t* text : {L"abc", L"", L"12abc", L"0x", L"yes"}) {
        EXPECT_EQ(MessageRaisedBy<EVariantTypeCastError>(write(text)),
                  L"Could not convert variant of type (UnicodeString) into type (Boolean)")
            << testing::PrintToString(std::wstring(text));
    }
    // All digits, but beyond the 32-bit range, so the error is a different one: overflow, not a
    // failed cast.
    EXPECT_EQ(MessageRaisedBy<EVariantOverflowError>(write(L"99999999999")),
              L"Overflow while converting variant of type (UnicodeString) into type (Integer)");
    // The conversion fails before anything is stored, so the text survives all six attempts.
    EXPECT_EQ(key.Get(L"v")->data, Utf16Bytes(L"kept"));
}

TEST(WriteRegistryValue, BothPathFormsAndTheEmptyPathNameTheSameKeys)
{
    ScratchKey key;
    WriteRegistryValue(HKEY_CURRENT_USER, L"\\" + key.Path(), L"a", RegistryDataKind::String, std::wstring(L"1"));
    WriteRegistryValue(HKEY_CURRENT_USER, key.Path(), L"b", RegistryDataKind::String, std::wstring(L"2"));
    WriteRegistryValue(key.Handle(), L"", L"c", RegistryDataKind::String, std::wstring(L"3"));
    // The lone backslash names the key itself and the empty name its default value.
    WriteRegistryValue(key.Handle(), L"\\", L"", RegistryDataKind::String, std::wstring(L"4"));
    EXPECT_EQ(key.Get(L"a")->data, Utf16Bytes(L"1"));
    EXPECT_EQ(key.Get(L"b")->data, Utf16Bytes(L"2"));
    EXPECT_EQ(key.Get(L"c")->data, Utf16Bytes(L"3"));
    EXPECT_EQ(key.Get(L"")->data, Utf16Bytes(L"4"));
    // No spelling of the path may have been taken for the name of a new subkey.
    EXPECT_EQ(key.SubkeyCount(), 0u);
}

TEST(WriteRegistryValue, BinaryRoundTripKeepsEveryByte)
{
    ScratchKey key;
    std::vector<BYTE> all(256);
    // Every byte value once, starting with 0, so stopping at a NUL would lose the whole value.
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<BYTE>(i);
    key.Set(L"v", REG_BINARY, all.data(), 256);
    // Reading turns each byte into one character and writing turns each character back into one
    // byte; the 256 bytes must pass both ways unchanged.
    WriteRegistryValue(HKEY_CURRENT_USER, key.Path(), L"v", RegistryDataKind::Binary,
                       ReadRegistryValue(HKEY_CURRENT_USER, key.Path(), L"v"));
    EXPECT_EQ(key.Get(L"v")->data, all);
}

TEST(WriteRegistryValue, ReadOnlyKeyRefusesWithTheSystemsReasonAndLeavesTheValue)
{
    ScratchKey key;
    key.SetString(L"v", L"fra");
    key.MakeReadOnly();
    const std::vector<HKEY> next = NextKeyHandles();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(MessageRaisedBy<Exception>([&] {
                      WriteRegistryValue(HKEY_CURRENT_USER, key.Path(), L"v", RegistryDataKind::String,
                                         std::wstring(L"deu"));
                  }),
                  SysErrorMessage(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(NextKeyHandles(), next);
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, key.Path(), L"v"), RegistryValue(L"fra"));
}

// A key open without the right to set values: the fixed text, and behind it the registry's reason.
TEST(TRegistry, AValueThatCannotBeStoredRaisesWithTheRegistrysStatus)
{
    ScratchKey key;
    // The right to query is enough to open the key, so the failure comes from storing the value
    // and not from opening.
    TRegistry registry(KEY_QUERY_VALUE);
    ASSERT_TRUE(registry.OpenKey(key.Path(), false));
    try {
        registry.WriteString(L"v", L"deu");
        ADD_FAILURE() << "raised nothing";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message(), L"Failed to set data for 'v'");
        EXPECT_EQ(error.Status(), ERROR_ACCESS_DENIED);
    }
    // Nothing may have been stored under the name by the refused write.
    EXPECT_FALSE(key.Get(L"v"));
}

// A value read as another type than it has: the fixed text, and behind it "unsupported type".
TEST(TRegistry, AValueOfAnotherTypeRaisesWithUnsupportedType)
{
    ScratchKey key;
    key.SetString(L"text", L"deu");
    key.SetString(L"letter", L"d"); // as long as an integer: it is read, and then found to be text
    const DWORD number = 7;
    key.Set(L"number", REG_DWORD, &number, sizeof(number));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(key.Path()));
    // Larger than the 8 bytes of "deu" with its NUL, so the binary read fails for its type and not
    // for lack of room.
    BYTE buffer[16];
    const struct {
        const char* what;
        // The lambdas refer to registry and buffer by reference; both outlive the loop that calls
        // them.
        std::function<void()> read;
        const wchar_t* message;
    } cases[] = {
        {"an integer read as text", [&] { registry.ReadString(L"number"); }, L"Invalid data type for 'number'"},
        {"text read as an integer", [&] { registry.ReadInteger(L"letter"); }, L"Invalid data type for 'letter'"},
        {"text read as binary data", [&] { registry.ReadBinaryData(L"text", buffer, sizeof(buffer)); },
         L"Invalid data type for 'text'"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.what << ": raised nothing";
        } catch (const ERegistryException& error) {
            EXPECT_EQ(error.Message(), c.message) << c.what;
            EXPECT_EQ(error.Status(), ERROR_UNSUPPORTED_TYPE) << c.what;
        }
    }
}

} // namespace
