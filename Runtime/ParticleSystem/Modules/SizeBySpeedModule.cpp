/*
 * Multiplies particle sizes by a curve read at the particle's speed. Update works through a whole
 * storage in groups of four and EvaluateSingle does one particle; both take the remap from range,
 * the curve from AxisCurve and the random value from the same offset, so a seed gives matching
 * factors either way. The remap is worked out on each call, so a changed range needs no other
 * refresh.
 */
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"

#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/SizeCurveScaling.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
    // The random value of a particle's size, shared by its three axes.
    constexpr uint32_t kSizeRandomOffset = 4085612399u;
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
    LowerSpeedRangeStart(range);
}

MinMaxCurve& SizeBySpeedModule::AxisCurve(int32_t axis)
{
    return SizeAxisCurve(curve, y, z, separateAxes, axis);
}

void SizeBySpeedModule::Update(const ParticleStorage& particles, float* sizeX, float* sizeY, float* sizeZ)
{
    const SpeedRemap remap = SpeedRemapOf(range);
    float* const sizes[3] = { sizeX, sizeY, sizeZ };
    // Without 3D sizes the y and z arrays stay untouched, even when separateAxes is set.
    const int32_t axes = particles.has3DSize ? 3 : 1;
    const auto times = [&](size_t group, float t[4]) { SpeedTimes4(particles, group, remap, t); };
    for (int32_t axis = 0; axis < axes; ++axis)
        ScaleSizesByCurve(AxisCurve(axis), particles, sizes[axis], kSizeRandomOffset, times);
}

void SizeBySpeedModule::EvaluateSingle(const Vector3f& velocity, const Vector3f& animatedVelocity, uint32_t randomSeed, bool size3D, float* sizes)
{
    // The vectors are added before the length is taken, so opposite parts cancel: (3, 0, 0) and
    // (-3, 0, 0) give speed 0.
    const Vector3f v = velocity + animatedVelocity;
    const float t = CurveTimeOfSpeed(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), SpeedRemapOf(range));
    const float r = ParticleRandom(randomSeed, kSizeRandomOffset);
    const int32_t axes = size3D ? 3 : 1;
    // A negative factor is cut to 0, as in the batch.
    for (int32_t axis = 0; axis < axes; ++axis)
        sizes[axis] *= std::max(AxisCurve(axis).Evaluate(t, r), 0.0f);
}

template<class TransferFunction>
void SizeBySpeedModule::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored order; Align follows the lone bool at the end.
    TransferEnabled(transfer);
    transfer.Transfer(curve, "curve");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(range, "range");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

INSTANTIATE_TEMPLATE_TRANSFER(SizeBySpeedModule)
