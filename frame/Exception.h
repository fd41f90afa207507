#pragma once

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

// Raised by TRegistry when a value's data cannot be read or stored.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};
