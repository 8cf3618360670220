// The script AnimationCurve over its native curve: the keys sorted once at
// construction, the clamped wrap modes, and evaluation without a curve.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Scripts/Engine/NativeValues/AnimationCurve.h"

namespace
{
    using TarvoEngine::Keyframe;

    // Copies the keys in the order given, without sorting, so each test decides what order the
    // constructor sees.
    Ref<Array<Keyframe>> Keys(std::initializer_list<Keyframe> keys)
    {
        Ref<Array<Keyframe>> array = Array<Keyframe>::New(static_cast<int64_t>(keys.size()));
        int64_t i = 0;
        for (const Keyframe& key : keys)
            (*array)[i++] = key;
        return array;
    }

    // m_Ptr holds the native curve's address as an integer. Use this only on a constructed curve
    // that has not been cleaned up, since a null m_Ptr would be dereferenced.
    const ::AnimationCurve& NativeOf(const Ref<TarvoEngine::AnimationCurve>& curve) { return *reinterpret_cast<const ::AnimationCurve*>(curve->m_Ptr); }

    // The message of the NullReferenceException evaluate raises, or "" when
    // it raises none.
    std::string NullReferenceMessage(const Ref<TarvoEngine::AnimationCurve>& curve)
    {
        // Only NullReferenceException is turned into a message; any other exception leaves the
        // helper.
        try
        {
            curve->Evaluate(0.5f);
        }
        catch (NullReferenceException* e)
        {
            HandledScriptException handled;
            // The returned std::string copies the characters before the temporary that owns them
            // is destroyed.
            return ScriptStringToUTF8(e->GetMessage()).c_str();
        }
        return "";
    }

    TEST(AnimationCurve, UnsortedKeysEvaluateAsIfSortedAndClampOnBothSides)
    {
        ScriptFrameScope frame;
        Ref<TarvoEngine::AnimationCurve> unsorted = New<TarvoEngine::AnimationCurve>(Keys({ { 2, 20, 0, 0 }, { 0, 0, 0, 0 }, { 1, 10, 5, 5 } }));
        // The same three keys already in order, so both curves should hold equal keys and their
        // results can be compared exactly.
        Ref<TarvoEngine::AnimationCurve> sorted = New<TarvoEngine::AnimationCurve>(Keys({ { 0, 0, 0, 0 }, { 1, 10, 5, 5 }, { 2, 20, 0, 0 } }));
        const ::AnimationCurve& native = NativeOf(unsorted);
        ASSERT_EQ(3, native.GetKeyCount());
        // The times are 0, 1 and 2, so once sorted each key's time equals its index.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(static_cast<float>(i), native.GetKey(i).time) << i;
        EXPECT_EQ(kCurveWrapClamp, native.GetPreInfinity());
        EXPECT_EQ(kCurveWrapClamp, native.GetPostInfinity());
        EXPECT_EQ(kRotationOrderZXY, native.GetRotationOrder());
        // Out of order on purpose: each evaluation may leave a cache behind.
        for (float time : { 1.5f, 0.25f, 1.0f, 0.75f, 1.9f })
            EXPECT_EQ(sorted->Evaluate(time), unsorted->Evaluate(time)) << time;
        // Time 1 falls on a key and gives its value, 10. Times 7 and -3 lie outside the keys and
        // clamp to the last value, 20, and the first, 0.
        EXPECT_EQ(10, unsorted->Evaluate(1));
        EXPECT_EQ(20, unsorted->Evaluate(7));
        EXPECT_EQ(0, unsorted->Evaluate(-3));
    }

    TEST(AnimationCurve, NoKeysOrNaNTimesNeverFail)
    {
        ScriptFrameScope frame;
        // The constructor without keys passes null to Init, which still makes a native curve, one
        // with no keys.
        EXPECT_EQ(0, NativeOf(New<TarvoEngine::AnimationCurve>()).GetKeyCount());
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // NaN compares false with every number, so it has no place in a time order. One NaN key
        // sits between the valid ones and one after them.
        Ref<TarvoEngine::AnimationCurve> odd = New<TarvoEngine::AnimationCurve>(Keys({ { 3, 1, 0, 0 }, { nan, 2, 0, 0 }, { 1, 3, 0, 0 }, { nan, 4, 0, 0 } }));
        const ::AnimationCurve& native = NativeOf(odd);
        // The native curve keeps no key it could not evaluate: the NaN times
        // go, the others stay in time order.
        ASSERT_EQ(2, native.GetKeyCount());
        EXPECT_EQ(1, native.GetKey(0).time);
        // Value 3 came with time 1 and value 1 with time 3, so the keys were moved whole, not just
        // their times.
        EXPECT_EQ(3, native.GetKey(0).value);
        EXPECT_EQ(3, native.GetKey(1).time);
        EXPECT_EQ(1, native.GetKey(1).value);
    }

    TEST(AnimationCurve, EvaluatingWithoutANativeCurveRaisesGetRef)
    {
        ScriptFrameScope frame;
        // Skipping the constructor means Init never ran, so this object was never given a native
        // curve.
        Ref<TarvoEngine::AnimationCurve> neverInitialised =
            Ref<TarvoEngine::AnimationCurve>::FromObject(NewObjectWithoutConstructor(TarvoEngine::AnimationCurve::StaticClass()));
        EXPECT_EQ("GetRef", NullReferenceMessage(neverInitialised));
        Ref<TarvoEngine::AnimationCurve> cleaned = New<TarvoEngine::AnimationCurve>(Keys({ { 0, 1, 0, 0 } }));
        // Evaluation works before the cleanup, so the exception expected below can only come from
        // Cleanup having run.
        EXPECT_EQ("", NullReferenceMessage(cleaned));
        cleaned->Cleanup();
        EXPECT_EQ("GetRef", NullReferenceMessage(cleaned));
    }

    TEST(Keyframe, ModeAlwaysReadsZeroAndAWriteChangesNothing)
    {
        Keyframe key{ 1, 2, 3, 4 };
        key.set_mode(5);
        EXPECT_EQ(0, key.get_mode());
        // Four floats of 4 bytes each. A stored mode would change the stride of the arrays that
        // native code copies.
        EXPECT_EQ(16u, sizeof(Keyframe)) << "the mode takes no room in the record native code copies";
        EXPECT_EQ(4, key.outSlope);
    }

    // The ramps' two keys: the straight line's slope leaving the first and
    // entering the second, or flat everywhere.
    TEST(AnimationCurve, RampsHaveTwoKeysWithTheLinesSlopeOrNone)
    {
        ScriptFrameScope frame;
        // Both ramps run from (0, 0) to (2, 1), so they differ only in the inner slope: (1 - 0) /
        // (2 - 0) = 0.5 for the straight line, 0 for the ease.
        const struct
        {
            Ref<TarvoEngine::AnimationCurve> curve;
            float slope;
        } cases[] = { { TarvoEngine::AnimationCurve::CreateLinearRamp(0, 0, 2, 1), 0.5f }, { TarvoEngine::AnimationCurve::CreateEaseRamp(0, 0, 2, 1), 0.0f } };
        for (const auto& c : cases)
        {
            // Names the failing case by its slope, since both cases share the checks below.
            SCOPED_TRACE(c.slope);
            const ::AnimationCurve& native = NativeOf(c.curve);
            ASSERT_EQ(2, native.GetKeyCount());
            const auto& first = native.GetKey(0);
            const auto& last = native.GetKey(1);
            EXPECT_EQ(0.0f, first.time);
            EXPECT_EQ(0.0f, first.value);
            // The outer slopes, here and on the last key, are 0 for both ramps; only the two that
            // face each other carry the case's slope.
            EXPECT_EQ(0.0f, first.inSlope);
            EXPECT_EQ(c.slope, first.outSlope);
            EXPECT_EQ(2.0f, last.time);
            EXPECT_EQ(1.0f, last.value);
            EXPECT_EQ(c.slope, last.inSlope);
            EXPECT_EQ(0.0f, last.outSlope);
        }
        Keyframe flat;
        flat.Ctor(1, 2);
        EXPECT_EQ(0, flat.inSlope + flat.outSlope);
        Keyframe sloped;
        // Four different values, so swapping the incoming and outgoing slope would show.
        sloped.Ctor(1, 2, 3, 4);
        EXPECT_EQ(3, sloped.inSlope);
        EXPECT_EQ(4, sloped.outSlope);
    }
}
