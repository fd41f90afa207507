#pragma once

#include "win32/Exception.h"

#include <cstdint>
#include <string>

class EVariantTypeCastError : public Exception {
public:
    using Exception::Exception;
};

class EVariantOverflowError : public Exception {
public:
    using Exception::Exception;
};

// Reads a text as a signed 32-bit integer the way the frame's variants do: the system's number
// reading in the user's locale, then the frame's own (blanks, sign, decimal or "$"/"x"/"0x"
// hexadecimal digits), then the text's truth value ("true" 1, "false" 0).
std::int32_t VariantTextToInteger(const std::wstring& text);
