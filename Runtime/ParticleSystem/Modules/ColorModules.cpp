/*
 * Implements both colour tinting modules on the shared gradient kernels. Each supplies its own
 * time source, normalized age or remapped speed, and its own random offset; the kernels choose the
 * lookup and multiply the colours. Update works on the whole buffer, EvaluateParticle on one
 * record, and neither tests the enabled flag.
 */
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"

#include "Runtime/ParticleSystem/Modules/ColorKernels.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
    // Each module's own random value of a particle, so the two pick
    // different points for one particle in the random modes.
    constexpr uint32_t kColorRandomOffset = 0x591BC05Cu;
    constexpr uint32_t kColorBySpeedRandomOffset = 0x40EB95E4u;
}

void ColorModule::Reset()
{
    m_Enabled = false;
    gradient.Reset(MinMaxGradient::ModeGradient);
}

void ColorModule::Update(const ParticleStorage& particles, ColorRGBA32* colors)
{
    TintColorsByGradient(gradient, particles, colors, kColorRandomOffset, [&](size_t group, float t[4]) { AgeTimes4(particles, group, t); });
}

ColorRGBA32 ColorModule::EvaluateParticle(const ParticleExportRecord& record, ColorRGBA32& color)
{
    // The same offset as in Update, so a record draws on the same random value as its particle in
    // the buffer.
    return TintColorByGradient(gradient, RecordAgeTime(record), ParticleRandom(record.randomSeed, kColorRandomOffset), color);
}

template<class TransferFunction>
void ColorModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(gradient, "gradient");
}

// The body of Transfer exists only in this file, so its instantiations have to be made here, after
// the definition.
INSTANTIATE_TEMPLATE_TRANSFER(ColorModule)

void ColorBySpeedModule::Reset()
{
    m_Enabled = false;
    gradient.Reset(MinMaxGradient::ModeGradient);
    range = Vector2f(0.0f, 1.0f);
}

void ColorBySpeedModule::CheckConsistency()
{
    LowerSpeedRangeStart(range);
}

void ColorBySpeedModule::Update(const ParticleStorage& particles, ColorRGBA32* colors)
{
    // Computed once per call, as the range is the same for all groups.
    const SpeedRemap remap = SpeedRemapOf(range);
    TintColorsByGradient(gradient, particles, colors, kColorBySpeedRandomOffset, [&](size_t group, float t[4]) { SpeedTimes4(particles, group, remap, t); });
}

ColorRGBA32 ColorBySpeedModule::EvaluateParticle(const ParticleExportRecord& record, ColorRGBA32& color)
{
    const float t = CurveTimeOfSpeed(RecordSpeed(record), SpeedRemapOf(range));
    return TintColorByGradient(gradient, t, ParticleRandom(record.randomSeed, kColorBySpeedRandomOffset), color);
}

template<class TransferFunction>
void ColorBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(gradient, "gradient");
    // Written last: the stored order is the flag, the gradient, then the range.
    transfer.Transfer(range, "range", kMetaVectorValue);
}

INSTANTIATE_TEMPLATE_TRANSFER(ColorBySpeedModule)
