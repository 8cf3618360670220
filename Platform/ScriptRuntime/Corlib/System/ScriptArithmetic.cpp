/*
 * Raises two runtime exceptions with fixed messages, and computes rounding and logarithms with the
 * special operands settled before the general formula.
 */
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"

namespace
{
    template<class E>
    [[noreturn]] void RaiseWithMessage(const char* message)
    {
        Raise(New<E>(String::NewFromUTF8(message)));
    }
}

void RaiseDivideByZeroException() { RaiseWithMessage<DivideByZeroException>("Attempted to divide by zero."); }
void RaiseNotImplementedException() { RaiseWithMessage<NotImplementedException>("The method or operation is not implemented."); }

double ScriptMath::Round(double value)
{
    // From 2^52 on every double is an integer (and NaN, infinities stay).
    if (!(std::fabs(value) < 4503599627370496.0))
        return value;
    // Of the two neighbours, a tie takes the even one: 3.5 has below 3, which is odd, so it gives
    // 4; -2.5 has below -3, so it gives -2.
    const double below = std::floor(value);
    const double fraction = value - below; // exact below 2^52
    double rounded = below + 1.0;
    if (fraction < 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) == 0.0))
        rounded = below;
    // A result of zero keeps the sign of the value (-0.4 gives -0).
    return std::copysign(rounded, value);
}

double ScriptMath::Log(double a, double newBase)
{
    if (std::isnan(a))
        return a;
    if (std::isnan(newBase))
        return newBase;
    // Without this test, base 0 or infinity would divide by an infinite logarithm and give a zero
    // instead of NaN.
    if (newBase == 1.0 || (a != 1.0 && (newBase == 0.0 || newBase == std::numeric_limits<double>::infinity())))
        return std::numeric_limits<double>::quiet_NaN();
    return std::log(a) / std::log(newBase);
}
