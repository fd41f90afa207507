#pragma once

#include <exception>
#include <string>

// Raised for data that is no picture the decoder shows, with a message for the user: the frame
// reports it as it reports any standard error. The texts are plain ASCII.
class EJpegError : public std::exception {
public:
    explicit EJpegError(std::string message) : message_(std::move(message)) {}

    const char* what() const noexcept override { return message_.c_str(); }
    // The message in wide characters, as the frame's own errors carry theirs.
    std::wstring Message() const { return {message_.begin(), message_.end()}; }

private:
    std::string message_;
};
