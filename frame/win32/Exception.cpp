/*
 * Keeps an exception's wide message beside a UTF-8 copy, which one conversion call measures and a
 * second one fills.
 */
#include "win32/Exception.h"

#include <windows.h>

Exception::Exception(std::wstring message) : message_(std::move(message))
{
    const int length = static_cast<int>(message_.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, message_.data(), length, nullptr, 0, nullptr, nullptr);
    narrow_.resize(static_cast<size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, message_.data(), length, narrow_.data(), bytes, nullptr, nullptr);
}
