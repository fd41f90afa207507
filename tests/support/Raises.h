#pragma once

#include "frame/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

// Runs call and gives the message of the Error it raised; fails the test when it raises
// nothing or an error of another class.
template <typename Error, typename Call>
std::wstring MessageRaisedBy(Call&& call)
{
    try {
        call();
    } catch (const Exception& raised) {
        if (std::is_same_v<Error, Exception> || dynamic_cast<const Error*>(&raised) != nullptr)
            return raised.Message();
        ADD_FAILURE() << "raised another error: " << testing::PrintToString(raised.Message());
        return {};
    }
    ADD_FAILURE() << "raised nothing";
    return {};
}
