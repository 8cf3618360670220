/*
 * Tests keyframed curves by building small ones with known closed-form values and comparing
 * evaluation against worked numbers. Helpers build curves through Assign, and the tests then
 * evaluate them with a caller's cache, with the curve's own caches and with none, expecting the
 * three routes to agree. Cache contents are inspected directly, since the segment bounds decide
 * when a cached polynomial is reused. Other cases cover segment search, polynomial coefficients,
 * key edits that must drop cached segments, and the mapping of time by the wrap modes.
 */
#include "Runtime/Core/Math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    // Also the start time that marks a cache as empty, so comparing a cache's time with it asks
    // whether a segment was stored.
    const float kInfinity = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();

    template<class T>
    AnimationCurveTpl<T> MakeCurve(const std::vector<KeyframeTpl<T>>& keys, int pre = kCurveWrapClamp, int post = kCurveWrapClamp)
    {
        // Assign needs the keys sorted by time and drops those with a non-finite time or value, so
        // the curve may hold fewer keys than the list. A test that needs a non-finite key in the
        // curve has to use AddKey afterwards.
        AnimationCurveTpl<T> curve;
        curve.Assign(keys.data(), keys.data() + keys.size());
        curve.SetPreInfinity(pre);
        curve.SetPostInfinity(post);
        return curve;
    }

    // The constructor zeroes both slopes; this sets them separately, so a key can have a different
    // slope on each side.
    Keyframe Key(float time, float value, float inSlope, float outSlope)
    {
        Keyframe key(time, value);
        key.inSlope = inSlope;
        key.outSlope = outSlope;
        return key;
    }

    // Keys (0, 0) and (1, 1) with zero slopes: value(t) = 3t^2 - 2t^3 inside.
    AnimationCurve UnitCurve(int pre, int post)
    {
        return MakeCurve<float>({ Keyframe(0, 0), Keyframe(1, 1) }, pre, post);
    }

    // Smoothstep(0.25) is 0.15625 and Smoothstep(0.75) is 0.84375. Because these differ, a test
    // can tell a repeated cycle from a mirrored one at the same distance past the last key.
    float Smoothstep(float t) { return 3 * t * t - 2 * t * t * t; }

    // A curve with uneven keys and slopes, for sweeps.
    AnimationCurve WavyCurve(int pre, int post)
    {
        // The keys span -0.5 to 2, a period of 2.5, with segments 0.75, 0.45, 0.4 and 0.9 wide.
        // The end values 1 and 3 differ, so a repeating curve jumps where one cycle meets the
        // next.
        return MakeCurve<float>({ Key(-0.5f, 1, 0, 2), Key(0.25f, 2, -1, -3), Key(0.7f, -1, 4, 4), Key(1.1f, 0.5f, 0, 0), Key(2, 3, 1, 0.5f) }, pre, post);
    }
}

TEST(AnimationCurve, EvaluateWrapsAndCachesTheSegmentInUnwrappedTime)
{
    struct Case
    {
        const char* what;
        int pre, post;
        float time;
        float expected;
        float cacheTime, cacheEnd; // +infinity: the cache stays empty
    };
    // Repeat shifts the segment by whole periods: 7.75 wraps to 0.75, and [0, 1) is stored as [7,
    // 8). Clamping stores a constant piece: after the last key it has no end, and before the first
    // it starts 1000 before the sample, so -3 gives -1003. A mirrored cycle runs backwards in
    // time, and ping-pong outside the keys leaves the cache empty. For -1.25 the mirrored time is
    // 1.25, which folds back from 1 to 0.75.
    const Case cases[] = {
        { "inside", kCurveWrapClamp, kCurveWrapClamp, 0.5f, 0.5f, 0, 1 },
        { "post repeat", kCurveWrapClamp, kCurveWrapRepeat, 1.25f, Smoothstep(0.25f), 1, 2 },
        { "post repeat, later cycle", kCurveWrapClamp, kCurveWrapRepeat, 7.75f, Smoothstep(0.75f), 7, 8 },
        { "post clamp", kCurveWrapClamp, kCurveWrapClamp, 5, 1, 1, kInfinity },
        { "post ping-pong", kCurveWrapClamp, kCurveWrapPingPong, 1.25f, Smoothstep(0.75f), kInfinity, kInfinity },
        { "pre clamp", kCurveWrapClamp, kCurveWrapClamp, -3, 0, -1003, 0 },
        { "pre repeat", kCurveWrapRepeat, kCurveWrapClamp, -0.75f, Smoothstep(0.25f), -1, 0 },
        { "pre ping-pong", kCurveWrapPingPong, kCurveWrapClamp, -0.25f, Smoothstep(0.25f), kInfinity, kInfinity },
        { "pre ping-pong, second bounce", kCurveWrapPingPong, kCurveWrapClamp, -1.25f, Smoothstep(0.75f), kInfinity, kInfinity },
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = UnitCurve(c.pre, c.post);
        // A new cache for each case, so its bounds can only come from the one evaluation below.
        AnimationCurve::Cache cache;
        EXPECT_NEAR(curve.Evaluate(c.time, &cache), c.expected, 1e-6f) << c.what;
        EXPECT_NEAR(curve.EvaluateWithoutCache(c.time), c.expected, 1e-6f) << c.what;
        EXPECT_EQ(cache.time, c.cacheTime) << c.what;
        // Only the start time marks an empty cache, so the end is compared just when a segment was
        // stored.
        if (c.cacheTime != kInfinity)
        {
            EXPECT_EQ(cache.timeEnd, c.cacheEnd) << c.what;
        }
        // The curve's own cache serves when none is passed.
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-6f) << c.what;
    }
}

TEST(AnimationCurve, CachedAndUncachedEvaluationAgreeOverASweep)
{
    const int modes[][2] = {
        { kCurveWrapClamp, kCurveWrapClamp },
        { kCurveWrapRepeat, kCurveWrapRepeat },
        { kCurveWrapPingPong, kCurveWrapRepeat },
        { kCurveWrapRepeat, kCurveWrapPingPong },
    };
    for (const auto& mode : modes)
    {
        AnimationCurve curve = WavyCurve(mode[0], mode[1]);
        AnimationCurve::Cache cache;
        // Forwards, then backwards, so the search hint moves both ways.
        for (int direction : { 1, -1 })
        {
            for (int i = 0; i <= 1000; ++i)
            {
                // The forward pass runs from -3 to 4.1 and the backward pass returns over the same
                // span. With keys from -0.5 to 2 this covers one whole period before the first key
                // and most of one after the last.
                const float t = direction > 0 ? -3.0f + i * 0.0071f : 4.1f - i * 0.0071f;
                // The cached polynomial is offset from an unwrapped start while the uncached path
                // wraps the time first. The two round differently, hence a tolerance instead of
                // equality.
                ASSERT_NEAR(curve.Evaluate(t, &cache), curve.EvaluateWithoutCache(t), 2e-4f) << "t " << t << " modes " << mode[0] << mode[1];
            }
        }
    }

    // Clamped evaluation holds the end values outside the keys.
    AnimationCurve curve = WavyCurve(kCurveWrapRepeat, kCurveWrapRepeat);
    // The curve under test repeats on both sides while this reference clamps. They agree only if
    // EvaluateClamp ignores the wrap modes.
    const AnimationCurve clamped = WavyCurve(kCurveWrapClamp, kCurveWrapClamp);
    for (int i = 0; i <= 700; ++i)
    {
        const float t = -3.0f + i * 0.01f;
        ASSERT_NEAR(curve.EvaluateClamp(t), clamped.EvaluateWithoutCache(t), 2e-4f) << "t " << t;
    }
}

TEST(AnimationCurve, SingleKeyAndEmptyCurvesLeaveTheCacheAlone)
{
    // With one key the range has zero length, so there is no period to repeat or mirror. The key's
    // value comes back for every time tried, NaN included, whatever the modes.
    AnimationCurve single = MakeCurve<float>({ Keyframe(2, 7) }, kCurveWrapRepeat, kCurveWrapPingPong);
    AnimationCurveVec3 vector = MakeCurve<Vector3f>({ KeyframeTpl<Vector3f>(2, Vector3f(1, 2, 3)) });
    AnimationCurve empty;
    for (float t : { -100.0f, 2.0f, 3.5f, kNaN })
    {
        AnimationCurve::Cache cache;
        AnimationCurveVec3::Cache vectorCache;
        EXPECT_EQ(single.Evaluate(t, &cache), 7);
        EXPECT_EQ(single.EvaluateClamp(t, &cache), 7);
        EXPECT_EQ(single.EvaluateWithoutCache(t), 7);
        EXPECT_EQ(vector.EvaluateClamp(t, &vectorCache), Vector3f(1, 2, 3));
        EXPECT_EQ(cache.time, kInfinity);
        EXPECT_EQ(vectorCache.time, kInfinity);
        EXPECT_EQ(empty.Evaluate(t), 0);
        EXPECT_EQ(empty.EvaluateClamp(t), 0);
    }
    // The range of an empty curve is inverted, with its start above its end, so callers must check
    // for keys before computing a length from it.
    EXPECT_EQ(empty.GetRange(), std::make_pair(kInfinity, -kInfinity));
    EXPECT_EQ(single.GetRange(), std::make_pair(2.0f, 2.0f));

    // Key times that are not finite make Evaluate give 0.
    // (Assigning drops such a key; adding one keeps it.)
    AnimationCurve broken = MakeCurve<float>({ Keyframe(0, 5) });
    // The last key time is now infinite, so the range is too. Evaluate then gives 0 even at 0.5,
    // although the first key holds 5.
    broken.AddKey(Keyframe(kInfinity, 6));
    EXPECT_EQ(broken.Evaluate(0.5f), 0);
}

TEST(AnimationCurve, InfiniteSlopesStepTheSegment)
{
    struct Case { const char* what; Keyframe left, right; };
    // Either slope facing into the segment is enough to make it a step. The left value 2 holds
    // right up to the next key, and 5 appears only at time 1.
    const Case cases[] = {
        { "outSlope", Key(0, 2, 0, kInfinity), Key(1, 5, 0, 0) },
        { "inSlope", Key(0, 2, 0, 0), Key(1, 5, kInfinity, 0) },
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = MakeCurve<float>({ c.left, c.right });
        for (float t : { 0.0f, 0.3f, 0.999f })
        {
            EXPECT_EQ(curve.Evaluate(t), 2) << c.what << " " << t;
            EXPECT_EQ(curve.EvaluateClamp(t), 2) << c.what << " " << t;
            EXPECT_EQ(curve.EvaluateWithoutCache(t), 2) << c.what << " " << t;
        }
        EXPECT_EQ(curve.Evaluate(1), 5) << c.what;
    }

    // Vectors step per component; quaternions step as a whole.
    KeyframeTpl<Vector3f> v0(0, Vector3f(0, 0, 0)), v1(1, Vector3f(1, 1, 1));
    // Only y steps and keeps 0. x and z still blend with zero slopes and reach 0.5 half way.
    v0.outSlope.y = kInfinity;
    AnimationCurveVec3 vector = MakeCurve<Vector3f>({ v0, v1 });
    EXPECT_EQ(vector.EvaluateClamp(0.5f), Vector3f(0.5f, 0, 0.5f));

    KeyframeTpl<Quaternionf> q0(0, Quaternionf(0, 0, 0, 1)), q1(1, Quaternionf(0, 0, 1, 0));
    // One infinite component holds all four at the left key. Stepping x alone would mix a held
    // component with blended ones.
    q1.inSlope.x = kInfinity;
    AnimationCurveQuat quaternion = MakeCurve<Quaternionf>({ q0, q1 });
    EXPECT_EQ(quaternion.EvaluateClamp(0.5f), Quaternionf(0, 0, 0, 1));
}

TEST(AnimationCurve, SegmentCoefficients)
{
    // Keys sharing a time take a width of 0.0001: the coefficients stay finite.
    AnimationCurve curve = MakeCurve<float>({ Key(1, 0, 0, 1), Key(1, 1, 2, 0) });
    AnimationCurve::Cache cache;
    // Assign accepts two keys at the same time, which AddKey would refuse. The offset 0.5 moves
    // both bounds from 1 to 1.5; the substitute width enters the coefficients only, so the stored
    // segment stays empty.
    curve.CalculateCacheData(cache, 0, 1, 0.5f);
    const float dx = 0.0001f;
    EXPECT_EQ(cache.index, 0);
    EXPECT_EQ(cache.time, 1.5f);
    EXPECT_EQ(cache.timeEnd, 1.5f);
    // With width dx, rise 1, left slope 1 and right slope 2, the cubic term is (left * dx + right
    // * dx - 2 * rise) / dx^3. The quadratic term below is (3 * rise - 2 * left * dx - right * dx)
    // / dx^2, so its first 2 is the formula's factor and its second is the right slope.
    EXPECT_FLOAT_EQ(cache.coeff[0], (1 * dx + 2 * dx - 2) / (dx * dx * dx));
    EXPECT_FLOAT_EQ(cache.coeff[1], (3 - 2 * dx - 2 * dx) / (dx * dx));
    EXPECT_EQ(cache.coeff[2], 1);
    EXPECT_EQ(cache.coeff[3], 0);

    // Indices outside the keys leave the cache as it was.
    AnimationCurve::Cache untouched;
    // The curve has keys 0 and 1, so here the right index is one too high, and in the next call
    // the left index is negative.
    curve.CalculateCacheData(untouched, 1, 2, 0);
    curve.CalculateCacheData(untouched, -1, 0, 0);
    EXPECT_EQ(untouched.time, kInfinity);
}

TEST(AnimationCurve, EvaluateClampOfVectorsAndQuaternionsWorksPerComponent)
{
    const AnimationCurve x = WavyCurve(kCurveWrapClamp, kCurveWrapClamp);
    std::vector<KeyframeTpl<Vector3f>> keys;
    for (int i = 0; i < x.GetKeyCount(); ++i)
    {
        const Keyframe& k = x.GetKey(i);
        // The components are the scalar curve times 1, -1 and 2, with the slopes scaled alike, so
        // each component must follow the scalar result by the same factor.
        KeyframeTpl<Vector3f> key(k.time, Vector3f(k.value, -k.value, 2 * k.value));
        key.inSlope = Vector3f(k.inSlope, -k.inSlope, 2 * k.inSlope);
        key.outSlope = Vector3f(k.outSlope, -k.outSlope, 2 * k.outSlope);
        keys.push_back(key);
    }
    AnimationCurveVec3 vector = MakeCurve<Vector3f>(keys);
    AnimationCurve scalar = x;
    for (float t : { -2.0f, -0.5f, 0.1f, 0.69f, 1.5f, 2.0f, 3.0f })
    {
        const float expected = scalar.EvaluateClamp(t);
        const Vector3f v = vector.EvaluateClamp(t);
        // Negating the inputs only flips the sign at each rounding step, so x and y can be
        // compared exactly.
        EXPECT_EQ(v.x, expected) << t;
        EXPECT_EQ(v.y, -expected) << t;
        EXPECT_NEAR(v.z, 2 * expected, 1e-5f) << t;
    }

    // Half way between two rotations the linear blend is returned as it is.
    AnimationCurveQuat quaternion = MakeCurve<Quaternionf>({ KeyframeTpl<Quaternionf>(0, Quaternionf(0, 0, 0, 1)), KeyframeTpl<Quaternionf>(1, Quaternionf(0, 0, 1, 0)) });
    // With zero slopes the half-way weight is 0.5, so z and w are both 0.5 and the length is
    // sqrt(0.5). Callers that need a unit rotation must normalize the result themselves.
    const Quaternionf half = quaternion.EvaluateClamp(0.5f);
    EXPECT_EQ(half, Quaternionf(0, 0, 0.5f, 0.5f));
    EXPECT_NEAR(Magnitude(half), 0.70710677f, 1e-6f);
}

TEST(AnimationCurve, FindIndexForSamplingProbesAroundTheHint)
{
    AnimationCurve curve;
    for (int i = 0; i < 10; ++i)
        curve.AddKey(Keyframe(static_cast<float>(i), 0));
    struct Case { int hint; float time; int lhs; int rhs; };
    // Keys sit at 0 to 9, so the expected left index is the whole part of the time. At 9 the right
    // index is min(10, 9) = 9, and NaN gives that same last pair.
    const Case cases[] = {
        { 3, 3.5f, 3, 4 },
        { 3, 5.5f, 5, 6 },   // third probe forwards
        { 3, 8.5f, 8, 9 },   // beyond the probes: binary search
        { 3, 1.5f, 1, 2 },   // probes backwards
        { 3, 3.0f, 3, 4 },
        { 0, 9.0f, 9, 9 },   // the last key is its own right neighbour
        { 100, 4.5f, 4, 5 }, // a hint outside the keys is ignored
        { -7, 4.5f, 4, 5 },
        { 5, -1.0f, 0, 1 },  // before the first key: the first segment
        { 5, kNaN, 9, 9 },
    };
    for (const Case& c : cases)
    {
        AnimationCurve::Cache cache;
        cache.index = c.hint;
        // The search never yields -2, so an output it failed to write shows up as a mismatch.
        int lhs = -2, rhs = -2;
        curve.FindIndexForSampling(cache, c.time, lhs, rhs);
        EXPECT_EQ(lhs, c.lhs) << "hint " << c.hint << " time " << c.time;
        EXPECT_EQ(rhs, c.rhs) << "hint " << c.hint << " time " << c.time;
    }
}

TEST(AnimationCurve, KeyEditsKeepOrderAndInvalidateBothCaches)
{
    AnimationCurve curve;
    // Each returned index is the position at insertion: the key at 0 goes in front of the key at
    // 1, and 0.5 lands between them. The second key at 0.5 is refused and the stored value stays
    // 3.
    EXPECT_EQ(curve.AddKey(Keyframe(1, 1)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 3)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 9)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(1).value, 3);

    struct Edit { const char* what; void (*apply)(AnimationCurve&); float time; float expected; };
    // Each expected value differs from the one before the edit, so a stale segment is noticed.
    // Linear slopes, for example, raise the value at 0.125 from 0.078125 to 0.125, and stretching
    // by 2 moves the middle key's 0.5 to time 1, where the value was 1.
    const Edit edits[] = {
        { "AddKey", [](AnimationCurve& c) { c.AddKey(Keyframe(0.25f, 8)); }, 0.25f, 8 },
        { "RemoveKeys", [](AnimationCurve& c) { c.RemoveKeys(1, 2); }, 0.25f, Smoothstep(0.25f) },
        { "ScaleTime", [](AnimationCurve& c) { c.ScaleTime(2); }, 1, 0.5f },
        { "SetLinearTangents", [](AnimationCurve& c) { c.SetLinearTangents(); }, 0.125f, 0.125f },
        { "RemoveInvalidKeys", [](AnimationCurve& c) {
            // Evaluating after the insertion fills both caches with the segment from 1 to 2, whose
            // right value is NaN. Without these calls the removal would have no bad segment to
            // clear. Once the key is gone, 1.5 clamps to the last value, 1.
            c.AddKey(Keyframe(2, kNaN));
            c.Evaluate(1.5f);
            c.EvaluateClamp(1.5f);
            c.RemoveInvalidKeys();
        }, 1.5f, 1 },
    };
    for (const Edit& edit : edits)
    {
        AnimationCurve edited = MakeCurve<float>({ Keyframe(0, 0), Keyframe(0.5f, 0.5f), Keyframe(1, 1) });
        // Both caches must hold the segment around this time before the edit; otherwise the later
        // checks would pass even if the edit invalidated nothing.
        edited.Evaluate(edit.time);
        edited.EvaluateClamp(edit.time);
        edit.apply(edited);
        EXPECT_NEAR(edited.Evaluate(edit.time), edit.expected, 1e-6f) << edit.what;
        EXPECT_NEAR(edited.EvaluateClamp(edit.time), edit.expected, 1e-6f) << edit.what;
    }

    AnimationCurve ranged = MakeCurve<float>({ Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2) });
    // In turn: a negative start, a start after the end, and an end past the three keys. None may
    // remove even the part of the range that does exist.
    for (const auto& range : { std::make_pair(-1, 1), std::make_pair(2, 1), std::make_pair(0, 4) })
    {
        ranged.RemoveKeys(range.first, range.second);
        EXPECT_EQ(ranged.GetKeyCount(), 3) << "invalid range " << range.first << ", " << range.second;
    }
}

TEST(AnimationCurve, KeyTransforms)
{
    AnimationCurve curve = MakeCurve<float>({ Key(0, 0, 1, 2), Key(1, 2, 3, 4), Key(3, 0, 5, 6) });
    // The segment slopes become (2 - 0) / 1 = 2 and (0 - 2) / 2 = -1, written to the keys on both
    // sides of each segment.
    curve.SetLinearTangents();
    EXPECT_EQ(curve.GetKey(0).outSlope, 2);
    EXPECT_EQ(curve.GetKey(1).inSlope, 2);
    EXPECT_EQ(curve.GetKey(1).outSlope, -1);
    EXPECT_EQ(curve.GetKey(2).inSlope, -1);
    EXPECT_EQ(curve.GetKey(0).inSlope, 1) << "outer slopes stay";

    // Times double and slopes halve, which keeps the shape: the inner slope 2 becomes 1, and the
    // last key's untouched outer slope 6 becomes 3.
    curve.ScaleTime(2);
    EXPECT_EQ(curve.GetKey(2).time, 6);
    EXPECT_EQ(curve.GetKey(1).inSlope, 1);
    EXPECT_EQ(curve.GetKey(2).outSlope, 3);
    EXPECT_EQ(curve.GetRange(), std::make_pair(0.0f, 6.0f));

    // A single infinite component is enough to make the whole key invalid.
    KeyframeTpl<Vector3f> bad(1, Vector3f(0, kInfinity, 0));
    AnimationCurveVec3 vector = MakeCurve<Vector3f>({ KeyframeTpl<Vector3f>(kNaN, Vector3f()), KeyframeTpl<Vector3f>(0, Vector3f(1, 1, 1)), bad,
        KeyframeTpl<Vector3f>(2, Vector3f(2, 2, 2)) });
    ASSERT_EQ(vector.GetKeyCount(), 2) << "assigning drops a NaN time and an infinite value component";
    // AddKey keeps the NaN component, giving three keys until RemoveInvalidKeys runs.
    vector.AddKey(KeyframeTpl<Vector3f>(1, Vector3f(kNaN, 0, 0)));
    vector.RemoveInvalidKeys();
    ASSERT_EQ(vector.GetKeyCount(), 2);
    EXPECT_EQ(vector.GetKey(0).time, 0);
    EXPECT_EQ(vector.GetKey(1).time, 2);
}

TEST(AnimationCurve, WrapTime)
{
    struct Case { int pre, post; float time, expected; };
    // The range is [1, 3], so the period is 2. Repeat takes 6.5 to 1 + (5.5 mod 2) = 2.5.
    // Ping-pong repeats every 4: 3.5 folds back to 2.5, and 5.5 is half a unit into the next
    // forward pass, giving 1.5. A time inside the range is returned unchanged.
    const Case cases[] = {
        { kCurveWrapClamp, kCurveWrapClamp, -5, 1 },
        { kCurveWrapClamp, kCurveWrapClamp, 9, 3 },
        { kCurveWrapRepeat, kCurveWrapRepeat, 0.5f, 2.5f },
        { kCurveWrapRepeat, kCurveWrapRepeat, 6.5f, 2.5f },
        { kCurveWrapPingPong, kCurveWrapPingPong, 3.5f, 2.5f },
        { kCurveWrapPingPong, kCurveWrapPingPong, 5.5f, 1.5f },
        { kCurveWrapPingPong, kCurveWrapPingPong, 0.5f, 1.5f },
        { kCurveWrapRepeat, kCurveWrapPingPong, 2, 2 },
    };
    for (const Case& c : cases)
    {
        const AnimationCurve curve = MakeCurve<float>({ Keyframe(1, 0), Keyframe(3, 1) }, c.pre, c.post);
        EXPECT_EQ(curve.WrapTime(c.time), c.expected) << c.time;
    }
}
