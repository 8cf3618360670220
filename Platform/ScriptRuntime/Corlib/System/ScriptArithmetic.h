#pragma once
// Integer and float arithmetic as the script language defines it where C++
// leaves it undefined or different: division and remainder raise
// DivideByZeroException for a zero divisor and OverflowException for
// MinValue / -1; shift counts are masked to the operand's width; a float
// converted to an integer saturates (NaN gives 0), as on the target CPU;
// checked operations raise OverflowException. Shifts take the 32- and 64-bit
// operand types only: smaller ones are promoted to int first, as in script
// code.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include "Platform/ScriptRuntime/Corlib/System/SystemExceptions.h"

namespace ScriptArithmetic
{
    template<std::integral T>
    void CheckDivisor(T dividend, T divisor)
    {
        if (divisor == 0)
            RaiseDivideByZeroException();
        if constexpr (std::is_signed_v<T>)
            if (divisor == -1 && dividend == std::numeric_limits<T>::min())
                RaiseOverflowException();
    }

    template<std::integral T>
    T Divide(T dividend, T divisor)
    {
        CheckDivisor(dividend, divisor);
        return static_cast<T>(dividend / divisor);
    }

    // The sign follows the dividend: -7 % 3 is -1.
    template<std::integral T>
    T Remainder(T dividend, T divisor)
    {
        CheckDivisor(dividend, divisor);
        return static_cast<T>(dividend % divisor);
    }

    template<class T>
    concept ShiftOperand = std::integral<T> && (sizeof(T) == 4 || sizeof(T) == 8);

    template<ShiftOperand T>
    constexpr int32_t MaskShiftCount(int32_t count) { return count & static_cast<int32_t>(sizeof(T) * 8 - 1); }

    // Bits shifted out are lost; the sign bit may change.
    template<ShiftOperand T>
    T ShiftLeft(T value, int32_t count)
    {
        using Unsigned = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<Unsigned>(value) << MaskShiftCount<T>(count));
    }

    // Arithmetic for signed operands, logical for unsigned ones.
    template<ShiftOperand T>
    T ShiftRight(T value, int32_t count)
    {
        return static_cast<T>(value >> MaskShiftCount<T>(count));
    }

    template<class T>
    concept ConversionTarget = std::integral<T> && (sizeof(T) == 4 || sizeof(T) == 8);

    // 2^(bits) of the target's range as the float type: exact in float and double.
    template<ConversionTarget To, std::floating_point From>
    From UpperBoundExclusive()
    {
        return std::ldexp(From(1), std::numeric_limits<To>::digits);
    }

    template<ConversionTarget To, std::floating_point From>
    From LowerBoundInclusive()
    {
        return std::is_signed_v<To> ? -UpperBoundExclusive<To, From>() : From(0);
    }

    // Truncates toward zero; beyond the range gives the nearest limit, NaN 0.
    template<ConversionTarget To, std::floating_point From>
    To FloatToInteger(From value)
    {
        if (std::isnan(value))
            return 0;
        if (value >= UpperBoundExclusive<To, From>())
            return std::numeric_limits<To>::max();
        if (value <= LowerBoundInclusive<To, From>())
            return std::numeric_limits<To>::min();
        return static_cast<To>(value);
    }

    template<std::integral T>
    T CheckedAdd(T a, T b)
    {
        T result;
        if (__builtin_add_overflow(a, b, &result))
            RaiseOverflowException();
        return result;
    }

    template<std::integral T>
    T CheckedSubtract(T a, T b)
    {
        T result;
        if (__builtin_sub_overflow(a, b, &result))
            RaiseOverflowException();
        return result;
    }

    template<std::integral T>
    T CheckedMultiply(T a, T b)
    {
        T result;
        if (__builtin_mul_overflow(a, b, &result))
            RaiseOverflowException();
        return result;
    }

    // An integer that does not fit, or a float whose truncation does not fit
    // (NaN included), raises OverflowException.
    template<ConversionTarget To, class From>
        requires std::integral<From> || std::floating_point<From>
    To CheckedConvert(From value)
    {
        if constexpr (std::integral<From>)
        {
            if (!std::in_range<To>(value))
                RaiseOverflowException();
            return static_cast<To>(value);
        }
        else
        {
            const From truncated = std::trunc(value);
            if (!(truncated >= LowerBoundInclusive<To, From>() && truncated < UpperBoundExclusive<To, From>()))
                RaiseOverflowException();
            return static_cast<To>(truncated);
        }
    }
}

// "System.Math": the members the script language's helpers need.
class ScriptMath : public ScriptObject
{
    TARVO_CLASS_NAMED(ScriptMath, ScriptObject, "Math", "System", kCorlibImageName)
public:
    // To the nearest integer, halves to the even one: 2.5 → 2, 3.5 → 4.
    // Does not depend on the floating-point rounding mode.
    static double Round(double value);
    // The logarithm of a in base newBase: NaN for base 1, and for base 0 or
    // +infinity unless a is 1; a NaN operand is returned as it is.
    static double Log(double a, double newBase);
};
