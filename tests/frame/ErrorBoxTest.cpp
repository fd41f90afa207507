/*
 * Checks WithFullStop against a table of messages, from plain words to punctuation, trailing
 * whitespace and an empty string.
 */
#include "window/ErrorBox.h"

#include <gtest/gtest.h>

namespace {

// The last character's code decides: '/' (0x2F) lies just above '.' (0x2E) and gains a stop, while
// '-' (0x2D) does not.
TEST(WithFullStop, AddsAFullStopOnlyAfterCharactersAboveIt)
{
    const struct {
        std::wstring text;
        std::wstring shown;
    } cases[] = {
        {L"Access denied", L"Access denied."},
        {L"Error 5", L"Error 5."},
        {L"Could not start KorvaneRuvel.exe:", L"Could not start KorvaneRuvel.exe:."},
        {L"Really?", L"Really?."},
        {L"\u00e9t\u00e9", L"\u00e9t\u00e9."},
        {L"Done.", L"Done."},
        {L"Stop!", L"Stop!"},
        {L"(see above)", L"(see above)"},
        {L"a,", L"a,"},
        {L"a-", L"a-"},
        {L"a/", L"a/."},
        {L"trailing ", L"trailing "},
        {L"line\n", L"line\n"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithFullStop(c.text), c.shown) << testing::PrintToString(c.text);
}

} // namespace
