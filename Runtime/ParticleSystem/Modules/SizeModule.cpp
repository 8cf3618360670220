/*
 * Multiplies working sizes by a curve factor read at a particle's normalized age, for a whole
 * storage in Update and for one record in EvaluateParticle. Both choose the axis curve through
 * SizeAxisCurve and pass the same random offset, so the two paths agree on a particle's factor.
 */
#include "Runtime/ParticleSystem/Modules/SizeModule.h"

#include "Runtime/ParticleSystem/Modules/SizeCurveScaling.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // The random value of a particle's size over its life, shared by its
    // three axes.
    constexpr uint32_t kSizeOverLifetimeRandomOffset = 0x8D2C8431u;
}

void SizeModule::Reset()
{
    m_Enabled = false;
    for (MinMaxCurve* axis : { &curve, &y, &z })
        axis->Reset(MinMaxCurve::ModeCurve, 1.0f);
    separateAxes = false;
}

void SizeModule::Update(const ParticleStorage& particles, float* sizeX, float* sizeY, float* sizeZ)
{
    float* const sizes[3] = { sizeX, sizeY, sizeZ };
    const int32_t axes = particles.has3DSize ? 3 : 1;
    const auto times = [&](size_t group, float t[4]) { AgeTimes4(particles, group, t); };
    for (int32_t axis = 0; axis < axes; ++axis)
        ScaleSizesByCurve(SizeAxisCurve(curve, y, z, separateAxes, axis), particles, sizes[axis], kSizeOverLifetimeRandomOffset, times);
}

void SizeModule::EvaluateParticle(const ParticleExportRecord& record, bool is3D, float* sizes)
{
    const float t = RecordAgeTime(record);
    const float r = ParticleRandom(record.randomSeed, kSizeOverLifetimeRandomOffset);
    const int32_t axes = is3D ? 3 : 1;
    // The clamp at 0 hides a particle with a negative factor: size 2 with a curve value of -2
    // becomes 0, not -4.
    for (int32_t axis = 0; axis < axes; ++axis)
        sizes[axis] *= std::max(SizeAxisCurve(curve, y, z, separateAxes, axis).Evaluate(t, r), 0.0f);
}

template<class TransferFunction>
void SizeModule::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored fields, with the enabled flag first.
    TransferEnabled(transfer);
    transfer.Transfer(curve, "curve");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

INSTANTIATE_TEMPLATE_TRANSFER(SizeModule)
