#include "settings/RegistryValueAccess.h"

#include "support/ScratchKey.h"
#include "win32/Exception.h"
#include "win32/SystemMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// What any program may have left in the registry: every read gives the value the bytes mean
// or one of the store's errors, never a crash, and leaves no key open.
TEST(ReadRegistryValue, ArbitraryStoredValuesGiveTheirMeaningOrAListedError)
{
    ScratchKey key;
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> anyType(0, 11);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<int> smallSize(0, 16);
    std::uniform_int_distribution<int> largeSize(0, 64 * 1024);
    const std::wstring cantRead = SysErrorMessage(ERROR_CANTREAD);
    // Wine takes a few handles for good on its first large values; only the rounds after the
    // first hundred count for the leak check.
    const int warmUp = 100;
    std::vector<HKEY> next;

    for (int round = 0; round < warmUp + 10000; ++round) {
        if (round == warmUp)
            next = NextKeyHandles();
        const DWORD type = static_cast<DWORD>(anyType(random));
        std::vector<BYTE> data(static_cast<size_t>(round % 4 == 0 ? largeSize(random) : smallSize(random)));
        for (BYTE& b : data)
            b = static_cast<BYTE>(anyByte(random));
        key.Set(L"v", type, data.data(), static_cast<DWORD>(data.size()));

        SCOPED_TRACE(testing::Message() << "round " << round << ", type " << type << ", " << data.size() << " bytes");
        try {
            RegistryValue value = ReadRegistryValue(HKEY_CURRENT_USER, key.Path(), L"v");
            if (type == REG_SZ || type == REG_EXPAND_SZ) {
                std::wstring whole(data.size() / 2, L'\0');
                std::memcpy(whole.data(), data.data(), whole.size() * 2);
                EXPECT_EQ(std::get<std::wstring>(value), whole.substr(0, whole.find(L'\0')));
            } else if (type == REG_DWORD) {
                ASSERT_LE(data.size(), 4u);
                std::uint32_t expected = 0;
                std::memcpy(&expected, data.data(), data.size());
                EXPECT_EQ(std::get<std::int32_t>(value), static_cast<std::int32_t>(expected));
            } else {
                ASSERT_EQ(type, static_cast<DWORD>(REG_BINARY));
                EXPECT_EQ(std::get<std::wstring>(value), std::wstring(data.begin(), data.end()));
            }
        } catch (const ERegistryException& error) {
            EXPECT_TRUE(type == REG_DWORD && data.size() > 4);
            EXPECT_EQ(error.Message(), L"Failed to get data for 'v'");
        } catch (const Exception& error) {
            EXPECT_TRUE(type != REG_SZ && type != REG_EXPAND_SZ && type != REG_DWORD && type != REG_BINARY);
            EXPECT_EQ(error.Message(), cantRead);
        }
        if (HasFailure())
            break;
    }
    EXPECT_EQ(NextKeyHandles(), next);
}

} // namespace
