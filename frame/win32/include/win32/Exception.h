#pragma once

#include <windows.h>

#include <exception>
#include <string>

// The frame's general error: a message text for the user, shown by the error box.
class Exception : public std::exception {
public:
    explicit Exception(std::wstring message);

    const std::wstring& Message() const noexcept { return message_; }
    // The message in UTF-8, for whoever reports errors in narrow text.
    const char* what() const noexcept override { return narrow_.c_str(); }

private:
    std::wstring message_;
    std::string narrow_;
};

// Raised by TRegistry when a value's data cannot be read or stored. Behind the message, the
// registry's status of the call tells why: ERROR_UNSUPPORTED_TYPE where the data was read but
// is of a type that was not asked for.
class ERegistryException : public Exception {
public:
    ERegistryException(std::wstring message, LONG status) : Exception(std::move(message)), status_(status) {}
    LONG Status() const noexcept { return status_; }

private:
    LONG status_;
};
