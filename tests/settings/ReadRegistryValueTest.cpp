/*
 * Stores raw bytes under a scratch key and checks what ReadRegistryValue makes of them: a string,
 * an integer or an exception with a fixed text. A table covers the values that can be read, and
 * separate tests cover refused types, integers that are too long, the forms of a path and missing
 * keys. The last test pins down the system message texts that several of the others use as their
 * expected result.
 */
#include "settings/RegistryValueAccess.h"

#include "support/Raises.h"
#include "support/ScratchKey.h"
#include "support/TestName.h"
#include "win32/Exception.h"
#include "win32/SystemMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes ints so that the table can mix numbers and character literals without casts; each is cut
// down to one byte.
std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    return std::vector<BYTE>(values.begin(), values.end());
}

// The comparison covers the kind of value as well as its content: an integer 0 does not equal an
// empty string.
struct ReadCase {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    RegistryValue expected;
};

// Strings are cut to whole UTF-16 units, so the five bytes of "a", "b" and half a "c" give "ab".
// Integers are little-endian with missing high bytes zero: 34 12 gives 0x1234. Binary data gives
// one character a byte, zero bytes included.
const ReadCase kReadCases[] = {
    {"string", REG_SZ, Utf16Bytes(L"deu", true), std::wstring(L"deu")},
    {"string without NUL", REG_SZ, Utf16Bytes(L"abc", false), std::wstring(L"abc")},
    {"string of no bytes", REG_SZ, {}, std::wstring()},
    {"string of the NUL alone", REG_SZ, Utf16Bytes(L"", true), std::wstring()},
    {"string with odd byte count", REG_SZ, Bytes({'a', 0, 'b', 0, 'c'}), std::wstring(L"ab")},
    {"string ends at first NUL", REG_SZ, Utf16Bytes(std::wstring_view(L"ab\0cd", 5), true), std::wstring(L"ab")},
    {"string beyond Latin", REG_SZ, Utf16Bytes(L"\u65e5\u672c", true), std::wstring(L"\u65e5\u672c")},
    {"expandable string unexpanded", REG_EXPAND_SZ, Utf16Bytes(L"%SystemRoot%\\x", true),
     std::wstring(L"%SystemRoot%\\x")},
    {"integer", REG_DWORD, Bytes({0x78, 0x56, 0x34, 0x12}), std::int32_t{0x12345678}},
    {"integer all bits set", REG_DWORD, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), std::int32_t{-1}},
    {"integer of two bytes", REG_DWORD, Bytes({0x34, 0x12}), std::int32_t{0x1234}},
    {"integer of no bytes", REG_DWORD, {}, std::int32_t{0}},
    {"binary", REG_BINARY, Bytes({0x00, 0xFF, 0x41}), std::wstring(L"\x00\xFF\x41", 3)},
    {"binary of no bytes", REG_BINARY, {}, std::wstring()},
};

class ReadRegistryValueTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadRegistryValueTest, GivesTheStoredValue)
{
    ScratchKey key;
    const ReadCase& c = GetParam();
    // Type and size are passed as they stand, which is how strings without a NUL or with half a
    // character get into the registry.
    key.Set(L"v", c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, key.Path(), L"v"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(StoredStates, ReadRegistryValueTest, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return TestName(info.param.what); });

TEST(ReadRegistryValue, TypesItDoesNotReadAndMissingValuesGiveTheCantReadMessage)
{
    ScratchKey key;
    const BYTE eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    key.Set(L"none", REG_NONE, eight, 8);
    // Four characters and the added NUL make five units, 10 bytes.
    key.Set(L"multi", REG_MULTI_SZ, Utf16Bytes(std::wstring_view(L"a\0b\0", 4), true).data(), 10);
    key.Set(L"qword", REG_QWORD, eight, 8);
    key.Set(L"bigendian", REG_DWORD_BIG_ENDIAN, eight, 4);
    // The last name was never stored; a missing value must give the same message as a type that is
    // not read.
    for (const wchar_t* name : {L"none", L"multi", L"qword", L"bigendian", L"missing"}) {
        EXPECT_EQ(MessageRaisedBy<Exception>([&] { ReadRegistryValue(HKEY_CURRENT_USER, key.Path(), name); }),
                  SysErrorMessage(ERROR_CANTREAD))
            << testing::PrintToString(std::wstring(name));
    }
}

TEST(ReadRegistryValue, IntegerLongerThanFourBytesFailsToGetData)
{
    ScratchKey key;
    const BYTE eight[8] = {};
    // The number would fit into four bytes, as all eight are zero, so it is the stored length
    // alone that makes the read fail.
    key.Set(L"long", REG_DWORD, eight, 8);
    EXPECT_EQ(MessageRaisedBy<ERegistryException>([&] { ReadRegistryValue(HKEY_CURRENT_USER, key.Path(), L"long"); }),
              L"Failed to get data for 'long'");
    // Behind the fixed text, the registry's own reason.
    try {
        // Read a second time, because the helper above gives only the message and the status has
        // to come from the exception itself.
        ReadRegistryValue(HKEY_CURRENT_USER, key.Path(), L"long");
        ADD_FAILURE() << "raised nothing";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Status(), ERROR_MORE_DATA);
    }
}

TEST(ReadRegistryValue, BothPathFormsAndTheEmptyPathNameTheSameKeys)
{
    ScratchKey key;
    key.SetString(L"v", L"fra");
    key.SetString(L"", L"default");
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, L"\\" + key.Path(), L"v"), RegistryValue(L"fra"));
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, key.Path(), L"v"), RegistryValue(L"fra"));
    // An empty path means the key of the handle itself, and an empty value name means the key's
    // default value.
    EXPECT_EQ(ReadRegistryValue(key.Handle(), L"", L"v"), RegistryValue(L"fra"));
    EXPECT_EQ(ReadRegistryValue(key.Handle(), L"\\", L""), RegistryValue(L"default"));
}

TEST(ReadRegistryValue, MissingKeyGivesTheSystemsReasonAndCreatesNothing)
{
    ScratchKey key;
    // Noted before the failed read and compared after it: a key left open would change the handles
    // given out next.
    const std::vector<HKEY> next = NextKeyHandles();
    EXPECT_EQ(MessageRaisedBy<Exception>([&] { ReadRegistryValue(HKEY_CURRENT_USER, key.Path() + L"\\absent", L"v"); }),
              SysErrorMessage(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(key.SubkeyCount(), 0u);
    EXPECT_EQ(NextKeyHandles(), next);
}

TEST(SysErrorMessage, IsTheSystemsTextWithoutTrailingFullStopsAndBlanks)
{
    for (DWORD code :
         {DWORD{ERROR_FILE_NOT_FOUND}, DWORD{ERROR_ACCESS_DENIED}, DWORD{ERROR_CANTREAD}, DWORD{ERROR_CANTWRITE}}) {
        wchar_t raw[256] = {};
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, raw, 256, nullptr);
        const std::wstring message = SysErrorMessage(code);
        ASSERT_FALSE(message.empty()) << code;
        // The message must be the beginning of the system's text, and the loop below allows only
        // full stops, blanks and line ends in the rest: "Access denied." with a line end would
        // give "Access denied".
        EXPECT_EQ(std::wstring_view(raw).substr(0, message.size()), message);
        EXPECT_NE(message.back(), L'.');
        EXPECT_GT(message.back(), L' ');
        for (wchar_t rest : std::wstring_view(raw).substr(message.size()))
            EXPECT_TRUE(rest == L'.' || rest <= L' ') << code;
    }
    // A code the system has no text for gives an empty message, not an error.
    EXPECT_EQ(SysErrorMessage(0x2FFFFFFF), L"");
}

} // namespace
