/*
 * Exercises the atomic operations, the stopwatch, dates and the collector interface, both by
 * direct C++ calls and, for some members, through the script metadata. The metadata checks look a
 * method up by name and parameters, then invoke it with an array of argument addresses, so they
 * also depend on the registered names and signatures. Tests that read a clock or the heap compare
 * readings with each other instead of with fixed figures.
 */
#include <limits>
#include "Platform/ScriptRuntime/Corlib/System/DateTime.h"
#include "Platform/ScriptRuntime/Corlib/System/Interlocked.h"
#include "Platform/ScriptRuntime/Corlib/System/ScriptGC.h"
#include "Platform/ScriptRuntime/Corlib/System/Stopwatch.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"

namespace
{
    class SystemClassesTest : public ScriptRuntimeTest
    {
    };
}

TEST_F(SystemClassesTest, Interlocked_CompareExchangeExchangeIncrement)
{
    int32_t value = 5;
    // The failed exchange (comparand 4) and the successful one (comparand 5) both return 5, so the
    // variable is checked after each call to tell them apart.
    EXPECT_EQ(5, Interlocked::CompareExchange(value, 9, 4));
    EXPECT_EQ(5, value);
    EXPECT_EQ(5, Interlocked::CompareExchange(value, 9, 5));
    EXPECT_EQ(9, value);
    EXPECT_EQ(9, Interlocked::Exchange(value, 1));
    EXPECT_EQ(2, Interlocked::Increment(value));
    int32_t top = std::numeric_limits<int32_t>::max();
    // The addition is done on unsigned bits: 0x7FFFFFFF + 1 is 0x80000000, which reads back as the
    // int minimum.
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), Interlocked::Increment(top));
    // 2^40 has only zeros in its low 32 bits, so an operation that worked on half the variable
    // would not match the comparand.
    int64_t wide = 1ll << 40;
    EXPECT_EQ(1ll << 40, Interlocked::CompareExchange(wide, int64_t(3), int64_t(1ll << 40)));
    EXPECT_EQ(4, Interlocked::Increment(wide));

    ScriptFrameScope frame;
    Ref<Node> first = New<Node>(1);
    Ref<Node> second = New<Node>(2);
    Ref<Node> location = first;
    // The location holds first, so comparand second does not match and nothing is stored. The next
    // exchange names first and succeeds.
    EXPECT_EQ(first.GetObject(), Interlocked::CompareExchange(location, second, second).GetObject());
    EXPECT_EQ(first.GetObject(), location.GetObject());
    EXPECT_EQ(first.GetObject(), Interlocked::CompareExchange(location, second, first).GetObject());
    EXPECT_EQ(second.GetObject(), Interlocked::Exchange(location, Ref<Node>()).GetObject());
    EXPECT_TRUE(location.IsNull());

    // As registered, with ref parameters.
    const ScriptMethodInfo* increment = ScriptLookup::FindMethodWithParameters(Interlocked::StaticClass(), "Increment",
        std::initializer_list<const ScriptClass*>{ GetPrimitiveClass<int32_t>() }.begin(), 1);
    ASSERT_NE(nullptr, increment);
    EXPECT_TRUE(increment->parameters[0].byRef);
    int32_t counter = 41;
    // For a by-reference parameter the array holds the address of the variable itself. The call
    // therefore changes counter from 41 to 42 as well as returning 42 in a box.
    void* args[] = { &counter };
    ScriptObject* exception = nullptr;
    EXPECT_EQ(42, Unbox<int32_t>(RefTo(ScriptRuntime::InvokeMethod(increment, nullptr, args, &exception))));
    EXPECT_EQ(42, counter);
}

TEST_F(SystemClassesTest, Stopwatch_IsMonotonicAndStopsAndResets)
{
    ScriptFrameScope frame;
    Ref<Stopwatch> watch = Stopwatch::StartNew();
    EXPECT_TRUE(watch->get_IsRunning());
    int64_t previous = watch->get_ElapsedTicks();
    EXPECT_GE(previous, 0);
    // The readings may be equal but must not go back. ASSERT ends the test at the first backward
    // step instead of reporting each later one.
    for (int i = 0; i < 1000; ++i)
    {
        const int64_t now = watch->get_ElapsedTicks();
        ASSERT_GE(now, previous);
        previous = now;
    }
    watch->Start(); // running already: changes nothing
    EXPECT_GE(watch->get_ElapsedTicks(), previous);
    watch->Stop();
    // Two readings after Stop must be identical, because a stopped watch returns the stored sum
    // and does not consult the clock.
    const int64_t stopped = watch->get_ElapsedTicks();
    EXPECT_GE(stopped, previous);
    EXPECT_EQ(stopped, watch->get_ElapsedTicks());
    EXPECT_EQ(stopped / 1000000, watch->get_ElapsedMilliseconds());
    // Starting again continues from the stored time; only Reset and Restart clear it.
    watch->Start();
    EXPECT_GE(watch->get_ElapsedTicks(), stopped);
    watch->Reset();
    EXPECT_FALSE(watch->get_IsRunning());
    EXPECT_EQ(0, watch->get_ElapsedTicks());
    const int64_t earlier = Stopwatch::GetTimestamp();
    EXPECT_LE(earlier, Stopwatch::GetTimestamp());
}

TEST_F(SystemClassesTest, DateTime_CalendarTicksAndKinds)
{
    // The rows cover both ends of the range and the century rule: 2000 is a leap year and has a 29
    // February, 2100 is not. The last row lies 9999999 ticks below the maximum because its time
    // has whole seconds only.
    struct Case
    {
        int32_t year, month, day, hour, minute, second;
        int64_t ticks;
    } cases[] = {
        { 1, 1, 1, 0, 0, 0, 0 },
        { 1970, 1, 1, 0, 0, 0, DateTime::kUnixEpochTicks },
        { 2001, 1, 1, 0, 0, 0, 631139040000000000 },
        { 2000, 2, 29, 12, 30, 15, 630874242150000000 },
        { 2100, 3, 1, 0, 0, 0, 662431392000000000 },
        { 9999, 12, 31, 23, 59, 59, DateTime::kMaxTicks - 9999999 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.year);
        const DateTime date(c.year, c.month, c.day, c.hour, c.minute, c.second, DateTimeKind::Utc);
        EXPECT_EQ(c.ticks, date.get_Ticks());
        // Going back from bare ticks checks the calendar getters separately from the constructor
        // that took the calendar fields.
        const DateTime back(c.ticks);
        EXPECT_EQ(DateTimeKind::Unspecified, back.get_Kind());
        EXPECT_EQ(c.year, back.get_Year());
        EXPECT_EQ(c.month, back.get_Month());
        EXPECT_EQ(c.day, back.get_Day());
        EXPECT_EQ(c.hour, back.get_Hour());
        EXPECT_EQ(c.minute, back.get_Minute());
        EXPECT_EQ(c.second, back.get_Second());
    }
    // The largest tick count ends in .9999999 seconds, of which the getter keeps the whole
    // milliseconds.
    EXPECT_EQ(999, DateTime(DateTime::kMaxTicks).get_Millisecond());
    // 2023 is not a leap year, so day 29 is out of range for February. The tick limits are tested
    // one step outside on either side.
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([] { DateTime(2023, 2, 29); }));
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([] { DateTime(2023, 13, 1); }));
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([] { DateTime(2023, 1, 1, 24, 0, 0); }));
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([] { DateTime(int64_t(-1)); }));
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([] { DateTime(DateTime::kMaxTicks + 1); }));

    const DateTime utc(2015, 6, 15, 8, 0, 0, DateTimeKind::Utc);
    // Comparing m_DateData covers the ticks and the kind at once.
    EXPECT_EQ(utc.m_DateData, utc.ToUniversalTime().m_DateData);
    // The local ticks depend on the machine's time zone, so only the kind and the round trip back
    // to UTC are checked.
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(DateTimeKind::Local, local.get_Kind());
    EXPECT_EQ(utc.get_Ticks(), local.ToUniversalTime().get_Ticks());
    EXPECT_EQ(DateTimeKind::Utc, DateTime::get_UtcNow().get_Kind());
    EXPECT_EQ(DateTimeKind::Local, DateTime::get_Now().get_Kind());
    EXPECT_GT(DateTime::get_UtcNow().get_Ticks(), utc.get_Ticks());
}

TEST_F(SystemClassesTest, DateTime_OneArgumentConstructorAsRegistered)
{
    // Native code builds a date from ticks through ".ctor" on a box.
    const ScriptMethodInfo* constructor = ScriptLookup::FindMethodWithParameters(DateTime::StaticClass(), ".ctor",
        std::initializer_list<const ScriptClass*>{ GetPrimitiveClass<int64_t>() }.begin(), 1);
    ASSERT_NE(nullptr, constructor);
    ScriptFrameScope frame;
    // The box starts with a default date. Passing the address of the boxed value as the target
    // lets the constructor write into the box, where the later lines read it.
    Ref<Box<DateTime>> box = Box<DateTime>::New(DateTime());
    int64_t ticks = 631139040000000000;
    void* args[] = { &ticks };
    ScriptObject* exception = nullptr;
    ScriptRuntime::InvokeMethod(constructor, &box->GetValue(), args, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(2001, box->GetValue().get_Year());
    const ScriptMethodInfo* getTicks = ScriptLookup::FindMethod(DateTime::StaticClass(), "get_Ticks", 0);
    ASSERT_NE(nullptr, getTicks);
    EXPECT_EQ(ticks, Unbox<int64_t>(RefTo(ScriptRuntime::InvokeMethod(getTicks, &box->GetValue(), nullptr, &exception))));
}

TEST_F(SystemClassesTest, GC_CollectsCountsAndMeasures)
{
    // The count includes earlier collections, so the test works with differences from this value.
    const int32_t before = ScriptGC::CollectionCount(0);
    ScriptGC::Collect();
    EXPECT_EQ(before + 1, ScriptGC::CollectionCount(0));
    EXPECT_EQ(ScriptGC::CollectionCount(0), ScriptGC::CollectionCount(1));
    EXPECT_TRUE(Raises<ArgumentOutOfRangeException>([] { ScriptGC::CollectionCount(-1); }));
    // The forced collection is the second since the baseline, hence before + 2 below.
    const int64_t bytes = ScriptGC::GetTotalMemory(true);
    EXPECT_EQ(before + 2, ScriptGC::CollectionCount(0));
    EXPECT_GT(bytes, 0);
    // The two readings must agree, so nothing that allocates script memory may be put between
    // them.
    EXPECT_EQ(bytes, ScriptGC::GetTotalMemory(false));
}
