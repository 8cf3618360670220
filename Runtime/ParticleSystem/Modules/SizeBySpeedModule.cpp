#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/SpeedRemap.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
    typedef float Float4 __attribute__((vector_size(16)));

    // The random value of a particle's size, shared by its three axes.
    constexpr uint32_t kSizeRandomOffset = 4085612399u;
    constexpr float kMinimumSpeedRange = 0.001f;

    Float4 Load4(const float* source)
    {
        Float4 lanes;
        std::memcpy(&lanes, source, sizeof(lanes));
        return lanes;
    }

    // The curve times of the four particles from first.
    Float4 CurveTimes4(const ParticleStorage& p, size_t first, const SpeedRemap& remap)
    {
        const Float4 x = Load4(p.velocityX.data() + first) + Load4(p.animatedVelocityX.data() + first);
        const Float4 y = Load4(p.velocityY.data() + first) + Load4(p.animatedVelocityY.data() + first);
        const Float4 z = Load4(p.velocityZ.data() + first) + Load4(p.animatedVelocityZ.data() + first);
        const Float4 squared = x * x + y * y + z * z;
        Float4 times;
        for (int k = 0; k < 4; ++k)
            times[k] = CurveTimeOfSpeed(std::sqrt(squared[k]), remap);
        return times;
    }

    // sizes ×= max(multiplier(t, r), 0), four particles a step.
    template<class Multiplier>
    void ScaleSizes(const ParticleStorage& p, float* sizes, const SpeedRemap& remap, Multiplier multiplier)
    {
        const size_t count = p.Count();
        const uint32_t* seeds = p.randomSeed.data();
        for (size_t i = 0; i < count; i += 4)
        {
            const Float4 times = CurveTimes4(p, i, remap);
            for (int k = 0; k < 4; ++k)
                sizes[i + k] *= std::max(multiplier(times[k], ParticleRandom(seeds[i + k], kSizeRandomOffset)), 0.0f);
        }
    }

    // One kernel per mode, chosen before the particle loop.
    void ScaleByCurve(MinMaxCurve& curve, const ParticleStorage& p, float* sizes, const SpeedRemap& remap)
    {
        const float scalar = curve.scalar;
        const float minScalar = curve.minScalar;
        switch (curve.minMaxState)
        {
            case MinMaxCurve::ModeConstant:
                ScaleSizes(p, sizes, remap, [scalar](float, float) { return scalar; });
                return;
            case MinMaxCurve::ModeRandomBetweenConstants:
                ScaleSizes(p, sizes, remap, [scalar, minScalar](float, float r) { return minScalar + r * (scalar - minScalar); });
                return;
            default: break;
        }
        ParticleAnimationCurve& max = curve.GetOrCreateMaxCurve();
        const bool between = curve.minMaxState == MinMaxCurve::ModeRandomBetweenCurves;
        ParticleAnimationCurve& min = between ? curve.GetOrCreateMinCurve() : max;
        if (curve.TwoSegmentFormsValid())
        {
            const TwoSegmentCubic& high = max.twoSegment;
            const TwoSegmentCubic& low = min.twoSegment;
            if (between)
                ScaleSizes(p, sizes, remap, [&](float t, float r) {
                    const float lowValue = low.Evaluate(t);
                    return lowValue + r * (high.Evaluate(t) - lowValue);
                });
            else
                ScaleSizes(p, sizes, remap, [&](float t, float) { return high.Evaluate(t); });
            return;
        }
        if (between)
            ScaleSizes(p, sizes, remap, [&](float t, float r) {
                const float lowValue = min.Evaluate(t) * scalar;
                return lowValue + r * (max.Evaluate(t) * scalar - lowValue);
            });
        else
            ScaleSizes(p, sizes, remap, [&](float t, float) { return max.Evaluate(t) * scalar; });
    }
}

SizeBySpeedModule::SizeBySpeedModule()
{
    Reset();
}

void SizeBySpeedModule::Reset()
{
    for (MinMaxCurve* axis : { &curve, &y, &z })
        axis->Reset(MinMaxCurve::ModeCurve, 1.0f);
    range = Vector2f(0.0f, 1.0f);
    separateAxes = false;
}

void SizeBySpeedModule::CheckConsistency()
{
    // A few steps of one unit in the last place always reach the gap; more
    // only for a range no remap can use.
    constexpr int32_t kMaxSteps = 64;
    if (std::isfinite(range.x) && std::isfinite(range.y))
    {
        range.x = std::min(range.x, range.y - kMinimumSpeedRange);
        for (int32_t step = 0; step < kMaxSteps && range.y - range.x < kMinimumSpeedRange; ++step)
            range.x = std::nextafter(range.x, -INFINITY);
        if (std::isfinite(range.x) && range.y - range.x >= kMinimumSpeedRange && std::isfinite(1.0f / (range.y - range.x)))
            return;
    }
    range = Vector2f(0.0f, 1.0f);
}

MinMaxCurve& SizeBySpeedModule::AxisCurve(int32_t axis)
{
    MinMaxCurve* const curves[3] = { &curve, &y, &z };
    return separateAxes ? *curves[axis] : curve;
}

void SizeBySpeedModule::Update(const ParticleStorage& particles, float* sizeX, float* sizeY, float* sizeZ)
{
    const SpeedRemap remap = SpeedRemapOf(range);
    float* const sizes[3] = { sizeX, sizeY, sizeZ };
    const int32_t axes = particles.has3DSize ? 3 : 1;
    for (int32_t axis = 0; axis < axes; ++axis)
        ScaleByCurve(AxisCurve(axis), particles, sizes[axis], remap);
}

void SizeBySpeedModule::EvaluateSingle(const Vector3f& velocity, const Vector3f& animatedVelocity, uint32_t randomSeed, bool size3D, float* sizes)
{
    const Vector3f v = velocity + animatedVelocity;
    const float t = CurveTimeOfSpeed(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), SpeedRemapOf(range));
    const float r = ParticleRandom(randomSeed, kSizeRandomOffset);
    const int32_t axes = size3D ? 3 : 1;
    for (int32_t axis = 0; axis < axes; ++axis)
        sizes[axis] *= std::max(AxisCurve(axis).Evaluate(t, r), 0.0f);
}

template<class TransferFunction>
void SizeBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(curve, "curve");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(range, "range");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

INSTANTIATE_TEMPLATE_TRANSFER(SizeBySpeedModule)
