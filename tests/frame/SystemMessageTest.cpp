/*
 * Checks how the text of a failure is put together: FillInserts puts a name in place of a
 * message's numbered inserts, SysErrorMessage gives the system's text for an error code with the
 * name filled in, and FailureText sets what failed before that text. The system's wording depends
 * on its language, so the tests compare with what SysErrorMessage returns or look for the name in
 * it.
 */
#include "win32/SystemMessage.h"

#include <gtest/gtest.h>

namespace {

// Every number gets the same name, and %12 is one insert, not %1 and a 2. A format between
// exclamation marks goes with its insert; without the closing mark it stays as text.
TEST(FillInserts, FillsEveryNumberedInsertAndKeepsTheRest)
{
    const struct {
        std::wstring text;
        std::wstring filled;
    } cases[] = {
        {L"Bad EXE format for %1.", L"Bad EXE format for game.exe."},
        {L"%1 is not a valid Win32 application", L"game.exe is not a valid Win32 application"},
        {L"%1 needs %2", L"game.exe needs game.exe"},
        {L"Error in %12 here", L"Error in game.exe here"},
        {L"Formatted %1!s! insert", L"Formatted game.exe insert"},
        {L"100%% sure, %0 and %n stay", L"100%% sure, %0 and %n stay"},
        {L"Ends in %", L"Ends in %"},
        {L"Unclosed %1!s", L"Unclosed game.exe!s"},
        {L"No inserts", L"No inserts"},
        {L"", L""},
    };
    // Wide text cannot go straight into GoogleTest's narrow messages, hence PrintToString.
    for (const auto& c : cases)
        EXPECT_EQ(FillInserts(c.text, L"game.exe"), c.filled) << testing::PrintToString(c.text);
}

TEST(SysErrorMessage, NamesTheFileWhereTheSystemsTextHasAnInsert)
{
    const std::wstring text = SysErrorMessage(ERROR_BAD_EXE_FORMAT, L"KorvaneRuvel.exe");
    EXPECT_EQ(text.find(L'%'), std::wstring::npos) << testing::PrintToString(text);
    EXPECT_NE(text.find(L"KorvaneRuvel.exe"), std::wstring::npos) << testing::PrintToString(text);
    EXPECT_EQ(SysErrorMessage(ERROR_FILE_NOT_FOUND, L"KorvaneRuvel.exe"), SysErrorMessage(ERROR_FILE_NOT_FOUND));
}

TEST(FailureText, GivesWhatFailedThenTheSystemsReasonIfThereIsOne)
{
    const std::wstring denied = SysErrorMessage(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(denied.empty());
    EXPECT_EQ(FailureText(L"Cannot create the window", ERROR_ACCESS_DENIED), L"Cannot create the window: " + denied);
    // The system has no text for this code, so the colon is left out as well.
    EXPECT_EQ(FailureText(L"Cannot create the window", 0xE0001234), L"Cannot create the window");
    EXPECT_EQ(FailureText(L"Could not start game.exe", ERROR_BAD_EXE_FORMAT, L"game.exe"),
              L"Could not start game.exe: " + SysErrorMessage(ERROR_BAD_EXE_FORMAT, L"game.exe"));
}

} // namespace
