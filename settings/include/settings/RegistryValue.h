#pragma once

#include <cstdint>
#include <string>
#include <variant>

// A value as the settings store carries it: a text or a signed 32-bit integer.
using RegistryValue = std::variant<std::wstring, std::int32_t>;

// The stored kind of a value. One byte, so that a caller may name any kind, also one that
// no registry type has (5 and above): writing such a kind fails.
enum class RegistryDataKind : std::uint8_t {
    Unknown = 0,
    String = 1,
    ExpandString = 2,
    Integer = 3,
    Binary = 4,
};

// A text unchanged; an integer as its decimal digits.
std::wstring RegistryValueAsText(const RegistryValue& value);
