/*
 * Converts a quaternion curve to and from its packed form. Compressing turns key times into whole
 * ticks stored as differences and lays values and slopes out as flat float arrays before packing;
 * decompressing checks the item counts, unpacks into the same layout and sums the differences back
 * into times. No flag says whether out-slopes were stored: the slope count alone does, 8 floats a
 * key with them and 4 without, so both directions must keep to that layout.
 */
#include "Runtime/Graphics/Mesh/Compression/CompressedAnimationCurve.h"

#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
constexpr int32_t kCurveSlopeBits = 6;
// Key times are stored in hundredths.
constexpr float kCurveTicksPerSecond = 100.0f;
constexpr double kCurveSecondsPerTick = 0.01;
}

CompressedAnimationCurve::CompressedAnimationCurve()
    : m_PreInfinity(0)
    , m_PostInfinity(0)
{
}

void CompressedAnimationCurve::CompressQuatCurve(const AnimationCurveQuat& curve, const core::string& path)
{
    const uint32_t keyCount = uint32_t(curve.GetKeyCount());
    // Ticks are unsigned, so a curve that starts before 0 is measured from its first key: with
    // keys at -0.5 and 0.25 the ticks are 0 and 75. A curve that starts at or after 0 keeps 0 as
    // its base.
    float base = 0.0f;
    if (keyCount != 0)
        base = std::min(base, curve.GetKey(0).time);

    dynamic_array<uint32_t> times(kMemTempAlloc);
    times.resize_uninitialized(keyCount);
    dynamic_array<float> values(kMemTempAlloc);
    values.resize_uninitialized(size_t(keyCount) * 4);
    // All in-slopes, then all out-slopes.
    dynamic_array<float> slopes(kMemTempAlloc);
    slopes.resize_uninitialized(size_t(keyCount) * 8);
    // Out-slopes are stored only when one differs from its in-slope.
    bool slopesDiffer = false;
    uint32_t previousTick = 0;
    for (uint32_t i = 0; i < keyCount; ++i)
    {
        const KeyframeTpl<Quaternionf>& key = curve.GetKey(int32_t(i));
        // The time is truncated to a tick before the difference is taken, so rounding does not
        // build up along the curve. Keys at 0.10 and 0.257 give ticks 10 and 25, stored as 10 and
        // 15.
        const uint32_t tick = uint32_t((key.time - base) * kCurveTicksPerSecond);
        times[i] = tick - previousTick;
        previousTick = tick;
        const float value[4] = { key.value.x, key.value.y, key.value.z, key.value.w };
        const float in[4] = { key.inSlope.x, key.inSlope.y, key.inSlope.z, key.inSlope.w };
        const float out[4] = { key.outSlope.x, key.outSlope.y, key.outSlope.z, key.outSlope.w };
        for (uint32_t c = 0; c < 4; ++c)
        {
            values[i * 4 + c] = value[c];
            slopes[i * 4 + c] = in[c];
            slopes[(keyCount + i) * 4 + c] = out[c];
            // A NaN slope is unequal to itself and so also causes the out-slopes to be stored.
            slopesDiffer |= !(in[c] == out[c]);
        }
    }
    m_Times.Pack(times.data(), keyCount);
    m_Values.Pack(values.data(), keyCount);
    // The in-slopes fill the first half of the array, so packing only 4 floats a key drops exactly
    // the out-slopes.
    const uint32_t slopeCount = keyCount * (slopesDiffer ? 8 : 4);
    m_Slopes.Pack(slopes.data(), 1, sizeof(float), int32_t(slopeCount), kCurveSlopeBits, false);
    m_PreInfinity = curve.GetPreInfinity();
    m_PostInfinity = curve.GetPostInfinity();
    m_Path = path;
}

bool CompressedAnimationCurve::DecompressQuatCurve(AnimationCurveQuat& curve, core::string& path) const
{
    const uint64_t keyCount = m_Values.m_NumItems;
    // The buffers below are sized from the value count, while times and slopes carry counts of
    // their own, so these have to agree before anything is unpacked. The 64-bit key count keeps
    // the multiplication from overflowing.
    if (!m_Values.IsValid() || !m_Times.IsValid() || !m_Slopes.IsValid() || m_Times.m_NumItems != keyCount || uint64_t(m_Slopes.m_NumItems) < keyCount * 4)
    {
        ErrorString(FormatStringTemp("Corrupt compressed rotation curve '%s'", m_Path.c_str()).c_str());
        return false;
    }
    dynamic_array<uint32_t> times(kMemTempAlloc);
    times.resize_uninitialized(size_t(keyCount));
    dynamic_array<float> values(kMemTempAlloc);
    values.resize_uninitialized(size_t(keyCount) * 4);
    // The in-slopes, and the out-slopes after them when all are stored.
    const bool hasOutSlopes = m_Slopes.m_NumItems == keyCount * 8;
    const size_t slopeCount = size_t(keyCount) * (hasOutSlopes ? 8 : 4);
    dynamic_array<float> slopes(kMemTempAlloc);
    slopes.resize_uninitialized(slopeCount);
    m_Times.Unpack(times.data());
    m_Values.Unpack(values.data());
    m_Slopes.Unpack(slopes.data(), 1, sizeof(float), 0, int32_t(slopeCount));

    dynamic_array<KeyframeTpl<Quaternionf> > keys(kMemTempAlloc);
    keys.resize_uninitialized(size_t(keyCount));
    uint32_t tick = 0;
    for (size_t i = 0; i < keyCount; ++i)
    {
        // The running sum undoes the differences: 10 and 15 become ticks 10 and 25, or 0.10 and
        // 0.25 seconds.
        tick += times[i];
        const float* value = &values[i * 4];
        const float* in = &slopes[i * 4];
        // Without stored out-slopes each key leaves with the slope it was entered with.
        const float* out = hasOutSlopes ? &slopes[(keyCount + i) * 4] : in;
        keys[i].time = float(double(tick) * kCurveSecondsPerTick);
        keys[i].value = Quaternionf(value[0], value[1], value[2], value[3]);
        keys[i].inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
        keys[i].outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
    }
    curve.Assign(keys.begin(), keys.end());
    curve.SetPreInfinity(m_PreInfinity);
    curve.SetPostInfinity(m_PostInfinity);
    // Anything the curve cached from its former keys must not outlive them.
    curve.InvalidateCache();
    path = m_Path;
    return true;
}
