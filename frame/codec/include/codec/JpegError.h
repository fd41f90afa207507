#pragma once

#include <exception>
#include <string>

// Raised for data that is no picture the decoder shows. The message is the user's to read; its
// texts are plain ASCII, so what() holds the same characters, for whoever reports in narrow text.
class EJpegError : public std::exception {
public:
    explicit EJpegError(std::wstring message) : message_(std::move(message))
    {
        for (wchar_t c : message_)
            narrow_ += static_cast<char>(c);
    }

    const std::wstring& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return narrow_.c_str(); }

private:
    std::wstring message_;
    std::string narrow_;
};
