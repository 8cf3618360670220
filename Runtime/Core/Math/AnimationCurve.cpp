/*
 * Stores keys in ascending time and evaluates the cubic between neighbouring ones. Evaluate and
 * EvaluateClamp turn the segment around a time into polynomial coefficients with a time window,
 * and later times inside that window are answered from the cache without a search. The
 * key-changing methods here end by invalidating the curve's two own caches; a cache owned by a
 * caller is out of their reach. The searches depend on the key order, so whatever fills or scales
 * the array has to keep it.
 */
#include "Runtime/Core/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Stand-in width of a segment whose two keys share a time, so its
    // coefficients stay finite.
    constexpr float kMinSegmentWidth = 0.0001f;
    // How far before the first key a clamped constant segment reaches back.
    constexpr float kClampedLeadIn = 1000.0f;

    // The curve value types are handled component by component: float is one
    // component, the vector types index theirs.
    template<class T>
    constexpr int kComponentCount = static_cast<int>(sizeof(T) / sizeof(float));

    // Returns a reference, so the result can be assigned to; plain auto would hand back a copy.
    template<class T>
    decltype(auto) Component(T& value, int i)
    {
        // The branch not taken is discarded at compile time, so float is never indexed.
        if constexpr (std::is_arithmetic_v<std::remove_const_t<T>>)
            return (value);
        else
            return (value[i]);
    }

    // For a quaternion this is zero in each component, not the identity rotation. It serves as a
    // zero slope and as a zero coefficient.
    template<class T>
    T ZeroValue()
    {
        T value;
        for (int c = 0; c < kComponentCount<T>; ++c)
            Component(value, c) = 0.0f;
        return value;
    }

    template<class T>
    bool IsFiniteValue(const T& value)
    {
        for (int c = 0; c < kComponentCount<T>; ++c)
        {
            if (!std::isfinite(Component(value, c)))
                return false;
        }
        return true;
    }

    // Positive infinity is the mark of a stepped tangent; negative infinity and NaN do not count.
    template<class T>
    bool AnyComponentIsInfinity(const T& value)
    {
        for (int c = 0; c < kComponentCount<T>; ++c)
        {
            if (Component(value, c) == std::numeric_limits<float>::infinity())
                return true;
        }
        return false;
    }

    template<class T>
    T EvaluatePolynomial(const typename AnimationCurveTpl<T>::Cache& cache, float time)
    {
        // The cubic is expressed relative to the start of the window, so a segment shifted to
        // another repetition keeps its coefficients.
        const float u = time - cache.time;
        T result;
        for (int c = 0; c < kComponentCount<T>; ++c)
        {
            Component(result, c) = Component(cache.coeff[3], c)
                + u * (Component(cache.coeff[2], c) + u * (Component(cache.coeff[1], c) + u * Component(cache.coeff[0], c)));
        }
        return result;
    }

    // b + (t - b) - len floor((t - b) / len): the time in the first repetition.
    float RepeatTime(float time, float begin, float length)
    {
        const float offset = time - begin;
        // The floor also brings times before the start into range: with begin 1 and length 2, time
        // 0 has offset -1 and floor -1, which gives 2.
        return begin + offset - length * std::floor(offset / length);
    }

    float PingPongTime(float time, float begin, float length)
    {
        const float offset = time - begin;
        const float twiceLength = 2.0f * length;
        // One period runs forth and back. With begin 0 and length 2, time 3 gives centred 1 and
        // result 1, and time -1 also gives 1.
        const float centred = offset - twiceLength * std::floor(offset / twiceLength) - length;
        return begin + (length - std::fabs(centred));
    }
}

template<class T>
KeyframeTpl<T>::KeyframeTpl(float inTime, const T& inValue)
    : time(inTime), value(inValue), inSlope(ZeroValue<T>()), outSlope(ZeroValue<T>())
{
}

template<class T>
AnimationCurveTpl<T>::AnimationCurveTpl()
    : m_Curve(kMemAnimation), m_PreInfinity(kCurveWrapClamp), m_PostInfinity(kCurveWrapClamp), m_RotationOrder(kRotationOrderZXY)
{
}

template<class T>
T AnimationCurveTpl<T>::Evaluate(float time, Cache* cache) requires std::is_same_v<T, float>
{
    // A call without a cache writes to the curve itself, so threads evaluating one curve at once
    // each need a cache of their own.
    Cache& c = cache != nullptr ? *cache : m_Cache;
    const int count = GetKeyCount();
    if (count == 1)
        return m_Curve[0].value;
    // A hit looks at no key at all. A caller's cache must therefore be invalidated when the keys
    // change or when it moves to another curve.
    if (c.time <= time && time < c.timeEnd)
        return EvaluatePolynomial<T>(c, time);
    if (count == 0)
        return 0.0f;

    const float begin = m_Curve[0].time;
    const float end = m_Curve[count - 1].time;
    if (!std::isfinite(begin) || !std::isfinite(end))
        return 0.0f;
    const float repeated = RepeatTime(time, begin, end - begin);

    // The end time belongs to this branch, so under repeat it starts the next repetition: with
    // keys at 0 and 2, time 2 samples time 0.
    if (time >= end)
    {
        if (m_PostInfinity == kCurveWrapRepeat)
        {
            // Cache the segment in unwrapped time: it then serves the rest of
            // this repetition.
            const float sampleTime = std::min(std::max(begin, repeated), end);
            // With keys at 0 and 2, time 5 samples time 1 with offset 4, so the segment is cached
            // as 4 to 6.
            FillSegmentCache(c, sampleTime, time - sampleTime);
        }
        else if (m_PostInfinity == kCurveWrapClamp)
            FillConstantCache(c, count - 1, end, kInfinity);
        else
            return EvaluateWithoutCache(time);
    }
    else if (time < begin)
    {
        // The clamped window starts 1000 before the sampled time and ends at the first key, so a
        // time moving forward keeps hitting it. Modes other than repeat and clamp are evaluated
        // without filling a cache.
        if (m_PreInfinity == kCurveWrapRepeat)
            FillSegmentCache(c, repeated, time - repeated);
        else if (m_PreInfinity == kCurveWrapClamp)
            FillConstantCache(c, 0, time - kClampedLeadIn, begin);
        else
            return EvaluateWithoutCache(time);
    }
    else
        FillSegmentCache(c, time, 0.0f);

    return EvaluatePolynomial<T>(c, time);
}

template<class T>
T AnimationCurveTpl<T>::EvaluateWithoutCache(float time) const requires std::is_same_v<T, float>
{
    const int count = GetKeyCount();
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return m_Curve[0].value;

    const float wrapped = WrapTime(time);
    int lhs, rhs;
    // The curve's own cache is only read here, as a hint for where to start searching.
    FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
    const Keyframe& left = m_Curve[lhs];
    const Keyframe& right = m_Curve[rhs];
    if (left.outSlope == kInfinity || right.inSlope == kInfinity)
        return left.value;

    const float dx = right.time - left.time;
    float s = 0.0f, m1 = 0.0f, m2 = 0.0f;
    // At the last key both indexes name the same key, so dx is 0, s stays 0 and the sum below
    // reduces to the left value.
    if (dx != 0.0f)
    {
        s = (wrapped - left.time) / dx;
        // Slopes are per unit of time while s runs from 0 to 1, so they are scaled by the
        // segment's width.
        m1 = left.outSlope * dx;
        m2 = right.inSlope * dx;
    }
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite form. Halfway, at s = 0.5, the weights are 0.5 for both values, 0.125 for m1
    // and -0.125 for m2.
    return left.value * (2.0f * s3 - 3.0f * s2 + 1.0f) + m1 * (s3 - 2.0f * s2 + s) + m2 * (s3 - s2) + right.value * (3.0f * s2 - 2.0f * s3);
}

template<class T>
T AnimationCurveTpl<T>::EvaluateClamp(float time, Cache* cache)
{
    // A separate cache, because Evaluate may hold a repeated segment for the same times that this
    // method has to clamp. The wrap modes play no part here.
    Cache& c = cache != nullptr ? *cache : m_ClampCache;
    const int count = GetKeyCount();
    if (count == 1)
        return m_Curve[0].value;
    if (c.time <= time && time < c.timeEnd)
        return EvaluatePolynomial<T>(c, time);
    if (count == 0)
        return ZeroValue<T>();

    // A time equal to the last key goes on to the segment branch, where both indexes name that key
    // and u is 0, so its value results.
    if (time > m_Curve[count - 1].time)
        FillConstantCache(c, count - 1, m_Curve[count - 1].time, kInfinity);
    else if (time < m_Curve[0].time)
        FillConstantCache(c, 0, time - kClampedLeadIn, m_Curve[0].time);
    else
        FillSegmentCache(c, time, 0.0f);
    return EvaluatePolynomial<T>(c, time);
}

// Finds the last key at or before the time and its successor. Playback tends to move in small
// steps, so the segments near the cached index are tried before the binary search.
template<class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const
{
    const int count = GetKeyCount();
    const int hint = cache.index;
    int found = -1;
    // A caller-owned cache may carry an index from another curve or from
    // before a key change: use it only when it names a key.
    if (hint >= 0 && hint < count)
    {
        if (time > m_Curve[hint].time)
        {
            // Looks for the first key after the time. With hint 4 and a time between keys 5 and 6,
            // key 5 fails, key 6 matches and the result is 5.
            for (int i = 0; i < 3 && found < 0; ++i)
            {
                if (hint + i + 1 < count && time < m_Curve[hint + i + 1].time)
                    found = hint + i;
            }
        }
        else
        {
            // Starts at the hint itself, which matches when the time equals that key's time, and
            // then tries the two keys before it.
            for (int i = 0; i < 3 && found < 0; ++i)
            {
                if (hint - i >= 0 && time >= m_Curve[hint - i].time)
                    found = hint - i;
            }
        }
    }
    if (found < 0)
    {
        const Keyframe* firstAfter = std::upper_bound(m_Curve.begin(), m_Curve.end(), time,
            [](float t, const Keyframe& key) { return t < key.time; });
        // A time before the first key (the repeat wrap can round just below
        // it) samples the first segment rather than a key before the array.
        found = std::max(static_cast<int>(firstAfter - m_Curve.begin()) - 1, 0);
    }
    lhs = found;
    // At the last key there is no successor, so both indexes are the same.
    rhs = std::min(found + 1, count - 1);
}

template<class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const int count = GetKeyCount();
    // Indexes outside the array leave the cache as it was.
    if (lhs < 0 || lhs >= count || rhs < 0 || rhs >= count)
        return;
    const Keyframe& left = m_Curve[lhs];
    const Keyframe& right = m_Curve[rhs];
    cache.index = lhs;
    cache.time = left.time + timeOffset;
    cache.timeEnd = right.time + timeOffset;

    // The substitute width is used for the coefficients alone; the window above keeps the real key
    // times.
    const float dx = std::max(right.time - left.time, kMinSegmentWidth);
    const float dx2 = dx * dx;
    const float dx3 = dx2 * dx;
    // A quaternion segment steps as a whole, since holding only some of its
    // components would not be a rotation between the keys.
    const bool stepAll = std::is_same_v<T, Quaternionf> && (AnyComponentIsInfinity(left.outSlope) || AnyComponentIsInfinity(right.inSlope));
    for (int c = 0; c < kComponentCount<T>; ++c)
    {
        const float value = Component(left.value, c);
        const float m1 = Component(left.outSlope, c);
        const float m2 = Component(right.inSlope, c);
        float& c0 = Component(cache.coeff[0], c);
        float& c1 = Component(cache.coeff[1], c);
        float& c2 = Component(cache.coeff[2], c);
        Component(cache.coeff[3], c) = value;
        // An infinite slope on either side holds the left value up to the next key. In a vector
        // this applies per component, so the others can still interpolate.
        if (stepAll || m1 == kInfinity || m2 == kInfinity)
        {
            c0 = c1 = c2 = 0.0f;
            continue;
        }
        const float dv = Component(right.value, c) - value;
        // These coefficients meet both values and both slopes. From 0 to 1 over a width of 2 with
        // flat slopes, c0 is -2 / 8 = -0.25 and c1 is 3 / 4 = 0.75, so at u = 1 the result is 0.5.
        c0 = (m1 * dx + m2 * dx - 2.0f * dv) / dx3;
        c1 = (3.0f * dv - 2.0f * m1 * dx - m2 * dx) / dx2;
        c2 = m1;
    }
}

// Times from the first to the last key, both included, come back unchanged. A mode that is neither
// clamp nor repeat is handled as ping-pong.
template<class T>
float AnimationCurveTpl<T>::WrapTime(float time) const
{
    const int count = GetKeyCount();
    if (count == 0)
        return time;
    const float begin = m_Curve[0].time;
    const float end = m_Curve[count - 1].time;
    int mode;
    if (time < begin)
        mode = m_PreInfinity;
    else if (time > end)
        mode = m_PostInfinity;
    else
        return time;

    if (mode == kCurveWrapClamp)
        return time < begin ? begin : end;
    if (mode == kCurveWrapRepeat)
        return RepeatTime(time, begin, end - begin);
    return PingPongTime(time, begin, end - begin);
}

template<class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    // An empty curve gives an inverted range, so merging it with another range by minimum and
    // maximum leaves the other one unchanged.
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

template<class T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

// Returns the new key's index, or -1 when a key with exactly this time exists or the array could
// not grow.
template<class T>
int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
    const Keyframe* position = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
        [](const Keyframe& existing, float t) { return existing.time < t; });
    const int index = static_cast<int>(position - m_Curve.begin());
    const size_t count = m_Curve.size();
    if (index < static_cast<int>(count) && m_Curve[index].time == key.time)
        return -1;

    m_Curve.resize_uninitialized(count + 1);
    // A failed growth shows in the size and is caught before any key has been shifted.
    if (m_Curve.size() != count + 1)
        return -1;
    // Copied from the back because the ranges overlap. Adding time 2 to keys at 0, 1 and 3 moves
    // the last key from index 2 to 3 and frees index 2.
    std::copy_backward(m_Curve.begin() + index, m_Curve.begin() + count, m_Curve.end());
    m_Curve[index] = key;
    InvalidateCache();
    return index;
}

// Removes the keys from first up to but not including last. With five keys, removing 1 to 3 moves
// keys 3 and 4 to indexes 1 and 2.
template<class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    if (first < 0 || last < first || last > GetKeyCount())
        return;
    std::copy(m_Curve.begin() + last, m_Curve.end(), m_Curve.begin() + first);
    m_Curve.resize_uninitialized(m_Curve.size() - (last - first));
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::RemoveInvalidKeys()
{
    // Slopes are left out of the test, since an infinite one is the legitimate mark of a step. The
    // remaining keys keep their order.
    const Keyframe* validEnd = std::remove_if(m_Curve.begin(), m_Curve.end(),
        [](const Keyframe& key) { return !std::isfinite(key.time) || !IsFiniteValue(key.value); });
    m_Curve.resize_uninitialized(validEnd - m_Curve.begin());
    InvalidateCache();
}

// The factor must be positive: zero would divide the slopes by zero, and a negative one would
// reverse the key order.
template<class T>
void AnimationCurveTpl<T>::ScaleTime(float factor)
{
    for (Keyframe& key : m_Curve)
    {
        key.time *= factor;
        for (int c = 0; c < kComponentCount<T>; ++c)
        {
            // A slope is value per time, so stretching time by 2 turns a slope of 3 into 1.5.
            Component(key.inSlope, c) /= factor;
            Component(key.outSlope, c) /= factor;
        }
    }
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::SetLinearTangents()
{
    for (int i = 0; i + 1 < GetKeyCount(); ++i)
    {
        Keyframe& left = m_Curve[i];
        Keyframe& right = m_Curve[i + 1];
        // Both differences are taken left minus right, so the signs cancel: from value 1 at time 0
        // to value 5 at time 2 the slope is -4 / -2 = 2. The first key's inSlope and the last
        // key's outSlope are not touched.
        const float dt = left.time - right.time;
        for (int c = 0; c < kComponentCount<T>; ++c)
        {
            const float slope = (Component(left.value, c) - Component(right.value, c)) / dt;
            Component(left.outSlope, c) = slope;
            Component(right.inSlope, c) = slope;
        }
    }
    InvalidateCache();
}

// Keys are copied in the order given and not sorted, so they must arrive in ascending time. If the
// array cannot be sized the curve ends up empty.
template<class T>
void AnimationCurveTpl<T>::Assign(const Keyframe* begin, const Keyframe* end)
{
    const size_t count = static_cast<size_t>(end - begin);
    m_Curve.resize_uninitialized(count, true);
    if (m_Curve.size() == count)
        std::copy(begin, end, m_Curve.begin());
    else
        m_Curve.clear();
    // This call also invalidates the caches, which still describe the previous keys.
    RemoveInvalidKeys();
}

template<class T>
void AnimationCurveTpl<T>::FillSegmentCache(Cache& cache, float sampleTime, float timeOffset) const
{
    int lhs, rhs;
    // The search reads the cache's old index as its hint, so it has to run before the cache is
    // refilled.
    FindIndexForSampling(cache, sampleTime, lhs, rhs);
    CalculateCacheData(cache, lhs, rhs, timeOffset);
}

template<class T>
void AnimationCurveTpl<T>::FillConstantCache(Cache& cache, int index, float start, float end) const
{
    cache.index = index;
    cache.time = start;
    cache.timeEnd = end;
    // With these at zero the polynomial returns the key's value for any time in the window.
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = ZeroValue<T>();
    cache.coeff[3] = m_Curve[index].value;
}

// The template bodies live in this source file, so another value type would need its own
// instantiation here to link.
template struct KeyframeTpl<float>;
template struct KeyframeTpl<Vector3f>;
template struct KeyframeTpl<Quaternionf>;
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
