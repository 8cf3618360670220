/*
 * Pins down the script arithmetic helpers and ScriptMath with tables of operands and expected
 * results. One test covers values that are returned, a second covers operations that must raise,
 * and the last two cover rounding and logarithms. Most rows sit on a limit, such as MinValue, a
 * shift count as wide as the operand, or a float just past the target's range. To add a case, add
 * a row; the loop under the table checks it and prints the row's operands or name on failure.
 */
#include <cmath>
#include <limits>
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"

using namespace ScriptArithmetic;

namespace
{
    class ScriptArithmeticTest : public ScriptRuntimeTest
    {
    };

    constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
    constexpr double kArithmeticNaN = std::numeric_limits<double>::quiet_NaN();
}

// Division truncates toward zero, so -7 / 2 is -3 and not -4. Shift counts are masked first: for a
// 32-bit operand -1 becomes 31, 32 becomes 0 and 33 becomes 1, which is why -8 >> 33 equals -8 >>
// 1.
TEST_F(ScriptArithmeticTest, Results_WhereCppLeavesThemUndefinedOrDifferent)
{
    // Results are widened to int64_t so that int, uint and long rows share one table; the uint
    // limit 4294967295 stays positive that way. The lambdas capture nothing, which lets them
    // convert to plain function pointers.
    struct Case
    {
        const char* name;
        int64_t (*compute)();
        int64_t expected;
    } cases[] = {
        { "-7 % 3", [] { return int64_t(Remainder(-7, 3)); }, -1 },
        { "7 % -3", [] { return int64_t(Remainder(7, -3)); }, 1 },
        { "-7 / 2", [] { return int64_t(Divide(-7, 2)); }, -3 },
        { "uint 7 / 2", [] { return int64_t(Divide(7u, 2u)); }, 3 },
        { "int.MinValue / 1", [] { return int64_t(Divide(kIntMin, 1)); }, kIntMin },
        { "1 << -1", [] { return int64_t(ShiftLeft(1, -1)); }, kIntMin },
        { "1 << 32", [] { return int64_t(ShiftLeft(1, 32)); }, 1 },
        { "3 << 31", [] { return int64_t(ShiftLeft(3, 31)); }, kIntMin },
        { "-8 >> 1", [] { return int64_t(ShiftRight(-8, 1)); }, -4 },
        { "-8 >> 33", [] { return int64_t(ShiftRight(-8, 33)); }, -4 },
        { "uint 0x80000000 >> 31", [] { return int64_t(ShiftRight(0x80000000u, 31)); }, 1 },
        { "1L << 64", [] { return ShiftLeft(int64_t(1), 64); }, 1 },
        { "1L << 63", [] { return ShiftLeft(int64_t(1), 63); }, kLongMin },
        { "(int)NaN", [] { return int64_t(FloatToInteger<int32_t>(std::numeric_limits<float>::quiet_NaN())); }, 0 },
        { "(int)1e10f", [] { return int64_t(FloatToInteger<int32_t>(1e10f)); }, kIntMax },
        { "(int)-1e10f", [] { return int64_t(FloatToInteger<int32_t>(-1e10f)); }, kIntMin },
        { "(int)2147483648.0", [] { return int64_t(FloatToInteger<int32_t>(2147483648.0)); }, kIntMax },
        { "(int)-2147483648.9", [] { return int64_t(FloatToInteger<int32_t>(-2147483648.9)); }, kIntMin },
        { "(int)-2.9", [] { return int64_t(FloatToInteger<int32_t>(-2.9)); }, -2 },
        { "(uint)-1.0", [] { return int64_t(FloatToInteger<uint32_t>(-1.0)); }, 0 },
        { "(uint)5e9", [] { return int64_t(FloatToInteger<uint32_t>(5e9)); }, 4294967295 },
        { "(long)1e30", [] { return FloatToInteger<int64_t>(1e30); }, kLongMax },
        { "(long)-inf", [] { return FloatToInteger<int64_t>(-std::numeric_limits<double>::infinity()); }, kLongMin },
        { "checked 2 + 3", [] { return int64_t(CheckedAdd(2, 3)); }, 5 },
        { "checked (int)-2147483648.9", [] { return int64_t(CheckedConvert<int32_t>(-2147483648.9)); }, kIntMin },
        { "checked (uint)-0.5", [] { return int64_t(CheckedConvert<uint32_t>(-0.5)); }, 0 },
        { "checked (int)long 7", [] { return int64_t(CheckedConvert<int32_t>(int64_t(7))); }, 7 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.compute()) << c.name;
}

// MinValue % -1 raises although its mathematical remainder is 0, because Remainder shares
// CheckDivisor with Divide. NaN raises in the checked conversion because it fails both range
// comparisons, and the test there is negated.
TEST_F(ScriptArithmeticTest, Raises_DivideByZeroAndOverflow)
{
    // Each row holds a finished check rather than a bare operation, since the exception type is a
    // template argument and differs from row to row.
    struct Case
    {
        const char* name;
        bool (*raises)();
    } cases[] = {
        { "7 / 0", [] { return Raises<DivideByZeroException>([] { Divide(7, 0); }); } },
        { "7 % 0", [] { return Raises<DivideByZeroException>([] { Remainder(7, 0); }); } },
        { "7L / 0", [] { return Raises<DivideByZeroException>([] { Divide(int64_t(7), int64_t(0)); }); } },
        { "uint 7 / 0", [] { return Raises<DivideByZeroException>([] { Divide(7u, 0u); }); } },
        { "int.MinValue / -1", [] { return Raises<OverflowException>([] { Divide(kIntMin, -1); }); } },
        { "int.MinValue % -1", [] { return Raises<OverflowException>([] { Remainder(kIntMin, -1); }); } },
        { "long.MinValue / -1", [] { return Raises<OverflowException>([] { Divide(kLongMin, int64_t(-1)); }); } },
        { "checked int.MaxValue + 1", [] { return Raises<OverflowException>([] { CheckedAdd(kIntMax, 1); }); } },
        { "checked int.MinValue - 1", [] { return Raises<OverflowException>([] { CheckedSubtract(kIntMin, 1); }); } },
        { "checked 65536 * 65536", [] { return Raises<OverflowException>([] { CheckedMultiply(65536, 65536); }); } },
        { "checked uint 0 - 1", [] { return Raises<OverflowException>([] { CheckedSubtract(0u, 1u); }); } },
        { "checked (int)3000000000L", [] { return Raises<OverflowException>([] { CheckedConvert<int32_t>(int64_t(3000000000)); }); } },
        { "checked (uint)-1", [] { return Raises<OverflowException>([] { CheckedConvert<uint32_t>(-1); }); } },
        { "checked (int)2147483648.0", [] { return Raises<OverflowException>([] { CheckedConvert<int32_t>(2147483648.0); }); } },
        { "checked (int)NaN", [] { return Raises<OverflowException>([] { CheckedConvert<int32_t>(kArithmeticNaN); }); } },
    };
    // The check after the loop asks for the base class ArithmeticException while Divide raises the
    // derived DivideByZeroException.
    for (const Case& c : cases)
        EXPECT_TRUE(c.raises()) << c.name;
    // The division error is an arithmetic error to script code.
    EXPECT_TRUE(Raises<ArithmeticException>([] { Divide(1, 0); }));
}

TEST_F(ScriptArithmeticTest, MathRound_HalvesToEven)
{
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 and taking the floor would
    // wrongly give 1. 4503599627370495.5 is the last tie below 2^52: its lower neighbour is odd,
    // so it goes up. 1e300 takes the early return.
    const struct
    {
        double value, expected;
    } cases[] = {
        { 2.5, 2 }, { 3.5, 4 }, { 0.5, 0 }, { 1.5, 2 }, { -2.5, -2 }, { -3.5, -4 }, { 2.4, 2 }, { 2.6, 3 },
        { -2.6, -3 }, { 0.49999999999999994, 0 }, { 4503599627370495.5, 4503599627370496.0 }, { 1e300, 1e300 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ScriptMath::Round(c.value)) << c.value;
    // Zero and negative zero compare equal, so only the sign bit shows that -0.4 became -0.
    EXPECT_TRUE(std::signbit(ScriptMath::Round(-0.4)));
    // NaN is unequal to itself and so cannot stand in the table as an expected value.
    EXPECT_TRUE(std::isnan(ScriptMath::Round(kArithmeticNaN)));
    EXPECT_EQ(-std::numeric_limits<double>::infinity(), ScriptMath::Round(-std::numeric_limits<double>::infinity()));
}

TEST_F(ScriptArithmeticTest, MathLog_TakesAnyBaseAndRefusesTheDegenerateOnes)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        // For a = 1 the numerator is log(1) = 0, so even base 0 or infinity gives a zero.
        double a, newBase, expected;
    } cases[] = {
        { 8, 2, 3 }, { 0.25, 2, -2 }, { 1, 0, 0 }, { 1, infinity, 0 }, { 0, 2, -infinity },
    };
    // The quotient of two rounded logarithms may miss the exact value by a last digit, hence the
    // tolerant comparison.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.expected, ScriptMath::Log(c.a, c.newBase)) << c.a << " base " << c.newBase;
    // The row { 1, 1 } shows that base 1 is refused even when a is 1. In { -1, 2 } no explicit
    // check applies; the NaN comes from std::log of a negative number.
    const double nanCases[][2] = { { 5, 1 }, { 1, 1 }, { 5, 0 }, { 5, infinity }, { kArithmeticNaN, 2 }, { 2, kArithmeticNaN }, { -1, 2 } };
    for (const auto& c : nanCases)
        EXPECT_TRUE(std::isnan(ScriptMath::Log(c[0], c[1]))) << c[0] << " base " << c[1];
}
