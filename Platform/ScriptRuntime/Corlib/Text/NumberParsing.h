#pragma once
// Parse and TryParse of int, long, float, double and bool in the invariant
// culture. Numbers: optional white space, an optional sign, ASCII digits,
// optional white space; floats also take "," between integer digits, a "."
// fraction, an exponent, and "NaN", "Infinity", "-Infinity". Parse raises
// ArgumentNullException for null, FormatException for other text and
// OverflowException for a number outside the type's range; TryParse returns
// false (and 0) for all three.
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptString.h"

enum class NumberParseStatus
{
    kParsed,
    kBadFormat,
    kOutOfRange
};

NumberParseStatus ParseIntegerText(const uint16_t* units, size_t length, int64_t minimum, int64_t maximum, int64_t& value);
NumberParseStatus ParseFloatingText(const uint16_t* units, size_t length, bool isSingle, double& value);
// "Value was either too large or too small for an Int32." (typeName
// "Int32"); the article follows the name.
[[noreturn]] void RaiseNumberOverflow(const char* typeName);
// "True" or "False" in any case, with white space around.
bool ParseBooleanText(const uint16_t* units, size_t length, bool& value);

// int.Parse, float.TryParse, double.ToString("F2")...: T is int32_t,
// int64_t, float or double.
template<class T>
struct ScriptNumber
{
    static T Parse(const Ref<String>& text);
    static bool TryParse(const Ref<String>& text, T& result);
    // Invariant formatting (null or empty format: "G").
    static Ref<String> ToString(T value, const Ref<String>& format = Ref<String>());
};

using Int32 = ScriptNumber<int32_t>;
using Int64 = ScriptNumber<int64_t>;
using Single = ScriptNumber<float>;
using Double = ScriptNumber<double>;

struct Boolean
{
    static bool Parse(const Ref<String>& text);
    static bool TryParse(const Ref<String>& text, bool& result);
    // "True" or "False".
    static Ref<String> ToString(bool value);
};
