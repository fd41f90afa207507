#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>

// Runs call and gives the message of the Error it raised; fails the test when it raises
// nothing or an error of another class.
template <typename Error, typename Call>
std::wstring MessageRaisedBy(Call&& call)
{
    try {
        call();
    } catch (const Error& raised) {
        return raised.Message();
    } catch (const std::exception& raised) {
        ADD_FAILURE() << "raised another error: " << raised.what();
        return {};
    }
    ADD_FAILURE() << "raised nothing";
    return {};
}
