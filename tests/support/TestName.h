#pragma once

#include <cctype>
#include <string>

// A test-case name GoogleTest accepts, from a description: letters and digits, "_" for the rest.
inline std::string TestName(std::string description)
{
    for (char& c : description)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return description;
}
