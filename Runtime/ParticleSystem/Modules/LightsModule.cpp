#include "Runtime/ParticleSystem/Modules/LightsModule.h"

#include <algorithm>
#include "Runtime/Core/Containers/BitArray.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    void RepairLightCurve(MinMaxCurve& curve)
    {
        // The negated test also turns NaN into 0.
        if (!(curve.scalar > 0.0f))
            curve.scalar = 0.0f;
        curve.twoSegmentFormsValid = curve.BuildTwoSegmentForms() ? 1 : 0;
    }
}

void LightsModule::Reset()
{
    m_Enabled = false;
    ratio = 0.0f;
    randomDistribution = color = range = intensity = true;
    rangeCurve.Reset(MinMaxCurve::ModeConstant, 1.0f);
    intensityCurve.Reset(MinMaxCurve::ModeConstant, 1.0f);
    maxLights = 20;
    ratioAccumulator = 0.0f;
}

void LightsModule::CheckConsistency()
{
    ratio = ratio >= 0.0f ? std::min(ratio, 1.0f) : 0.0f;
    RepairLightCurve(rangeCurve);
    RepairLightCurve(intensityCurve);
    maxLights = std::max(maxLights, 0);
}

void LightsModule::Seed(uint32_t randomSeed)
{
    random.SetSeed(randomSeed);
    ratioAccumulator = 0.0f;
}

void LightsModule::StartNewParticles(ParticleStorage& p, size_t first, size_t newCount)
{
    if (!p.hasLightFlags)
        return;
    uint32_t* bits = p.lightFlags.data();
    for (size_t i = first, count = p.Count(); i < count; ++i)
    {
        bool lit = false;
        if (i - first >= newCount)
            lit = false;
        else if (!randomDistribution)
        {
            // The share carries over between emissions, so a ratio of 0.25
            // lights exactly every fourth particle.
            ratioAccumulator += ratio;
            lit = ratioAccumulator >= 1.0f;
            if (lit)
                ratioAccumulator -= 1.0f;
        }
        else if (ratio != 0.0f)
            lit = ratio >= float(random.Get() & 0x7FFFFFu) * 1.1920930e-07f;
        if (lit)
            SetBit(bits, i);
        else
            ClearBit(bits, i);
    }
}

template<class TransferFunction>
void LightsModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(ratio, "ratio");
    transfer.Transfer(light, "light");
    transfer.Transfer(randomDistribution, "randomDistribution");
    transfer.Transfer(color, "color");
    transfer.Transfer(range, "range");
    transfer.Transfer(intensity, "intensity");
    transfer.Align();
    transfer.Transfer(rangeCurve, "rangeCurve");
    transfer.Transfer(intensityCurve, "intensityCurve");
    transfer.Transfer(maxLights, "maxLights");
}

INSTANTIATE_TEMPLATE_TRANSFER(LightsModule)
