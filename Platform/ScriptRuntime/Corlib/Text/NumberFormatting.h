#pragma once
// Invariant-culture standard numeric formats: "D", "X" (integers), "F", "N",
// "G" and "R" (floats only), each with an optional precision of up to two
// digits; an empty format is "G". Floats show 7 significant digits (double
// 15) unless "R" asks for the shortest text that reads back to the same
// value; a scientific exponent reads "E+07". Neither the process locale nor
// the C library's formatting is involved.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include "Platform/ScriptRuntime/Corlib/Text/TextBuffer.h"

struct NumberFormat
{
    char kind = 'G';        // upper case
    bool lowerCase = false; // "x" and "g" write lower-case letters
    int32_t precision = -1; // -1: none given
};

// False for anything but a standard format (custom formats are not offered).
bool ParseNumberFormat(const uint16_t* units, size_t length, NumberFormat& format);

// Append the value; false, with nothing appended, when the format does not
// apply to the kind of number (the caller raises FormatException).
bool FormatInteger(TextBuffer& out, uint64_t magnitude, bool negative, int32_t byteSize, const NumberFormat& format);
bool FormatFloatingPoint(TextBuffer& out, double value, bool isSingle, const NumberFormat& format);

template<class T>
    requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
bool FormatNumber(TextBuffer& out, T value, const NumberFormat& format)
{
    if constexpr (std::is_floating_point_v<T>)
        return FormatFloatingPoint(out, static_cast<double>(value), std::is_same_v<T, float>, format);
    else if constexpr (std::is_signed_v<T>)
        return FormatInteger(out, value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value), value < 0, sizeof(T), format);
    else
        return FormatInteger(out, value, false, sizeof(T), format);
}
