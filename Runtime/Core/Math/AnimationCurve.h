#pragma once

#include <limits>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

template<class T, class Enable>
struct SerializeTraits;

// A slope of +infinity (outSlope of the left key or inSlope of the right key)
// makes the segment hold the left key's value up to the next key.
template<class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() = default;
    // Both slopes zero.
    KeyframeTpl(float inTime, const T& inValue);
};

typedef KeyframeTpl<float> Keyframe;

// Behaviour of a curve before its first and after its last key.
enum CurveWrapMode
{
    kCurveWrapPingPong = 0,
    kCurveWrapRepeat = 1,
    kCurveWrapClamp = 2
};

// Keyframed cubic (Hermite) curve over float, Vector3f or Quaternionf values.
// Evaluation keeps the last segment as a polynomial in a cache, so evaluating
// nearby times costs a range test and a Horner step. Evaluation writes the
// cache it uses: a curve shared between threads must be evaluated with
// caller-owned caches. The instantiations for the three value types live in
// AnimationCurve.cpp.
template<class T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> Keyframe;

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The segment [time, timeEnd) in the caller's (possibly unwrapped) time as
    // value(t) = coeff[3] + u (coeff[2] + u (coeff[1] + u coeff[0])), u = t - time.
    // time +infinity marks an empty cache.
    struct Cache
    {
        Cache() : index(0), time(kInfinity), timeEnd(kInfinity), coeff() {}
        void Invalidate()
        {
            index = 0;
            time = kInfinity;
        }

        int index;      // left key of the segment; the next search's hint
        float time;
        float timeEnd;  // exclusive
        T coeff[4];
    };

    AnimationCurveTpl();

    // Float curves only: wrap modes apply on both sides. Uses the curve's own
    // cache when the caller passes none.
    T Evaluate(float time, Cache* cache = nullptr) requires std::is_same_v<T, float>;
    // As Evaluate, but no cache is read or written.
    T EvaluateWithoutCache(float time) const requires std::is_same_v<T, float>;
    // The value is held constant outside the keys; results are not
    // renormalized. Uses the curve's clamp cache when the caller passes none.
    T EvaluateClamp(float time, Cache* cache = nullptr);

    // The segment containing time, probing three keys around the cache's
    // index before a binary search. lhs is never below 0; rhs = min(lhs + 1, count - 1).
    void FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const;
    // Fills cache with the polynomial of the segment (lhs, rhs), shifted by
    // timeOffset. Indices outside the keys leave the cache unchanged.
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    // Maps time into [first key time, last key time] by the wrap modes.
    float WrapTime(float time) const;
    // (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    void InvalidateCache();

    // Inserts the key in time order and returns its index; -1 (and no change)
    // when a key with the same time exists.
    int AddKey(const Keyframe& key);
    // Removes the keys [first, last); a range outside the keys changes nothing.
    void RemoveKeys(int first, int last);
    // Removes every key whose time or value is infinite or NaN.
    void RemoveInvalidKeys();
    // Stretches the curve in time: times multiply, slopes divide by factor.
    void ScaleTime(float factor);
    // Makes every segment a straight line between its keys.
    void SetLinearTangents();
    // Replaces all keys; they must be sorted by time. Keys whose time or
    // value is not finite are dropped.
    void Assign(const Keyframe* begin, const Keyframe* end);

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Keyframe& GetKey(int index) const { return m_Curve[index]; }

    int GetPreInfinity() const { return m_PreInfinity; }
    int GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(int mode) { m_PreInfinity = mode; }
    void SetPostInfinity(int mode) { m_PostInfinity = mode; }
    // Stored with the curve for its users; evaluation ignores it.
    int GetRotationOrder() const { return m_RotationOrder; }
    void SetRotationOrder(int order) { m_RotationOrder = order; }

private:
    // The serialized form reads and writes the keys and modes as stored.
    template<class, class>
    friend struct SerializeTraits;

    void FillSegmentCache(Cache& cache, float sampleTime, float timeOffset) const;
    void FillConstantCache(Cache& cache, int index, float start, float end) const;

    Cache m_Cache;
    Cache m_ClampCache;
    dynamic_array<Keyframe> m_Curve;
    int m_PreInfinity;
    int m_PostInfinity;
    int m_RotationOrder;
};

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;

extern template struct KeyframeTpl<float>;
extern template struct KeyframeTpl<Vector3f>;
extern template struct KeyframeTpl<Quaternionf>;
extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
