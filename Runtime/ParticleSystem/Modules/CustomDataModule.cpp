/*
 * Fills two custom data streams per particle, each from up to four curves or from one gradient.
 * Update goes through the streams, skips one whose arrays the particles lack, and hands the rest
 * to UpdateVector or UpdateColor by mode. Both work in groups of four: normalized ages and
 * per-particle random values go in, four lanes of values come out, and only lanes that belong to
 * real particles are copied to storage. Vector streams keep to the caller's range, while colour
 * streams redo the whole storage. Transfer stores the settings unclamped, so CheckConsistency has
 * to follow a load.
 */
#include "Runtime/ParticleSystem/Modules/CustomDataModule.h"

#include <algorithm>
#include "Runtime/ParticleSystem/Modules/ParticleRenderLanes.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Stream k's colour takes the offset kCustomColorRandomOffset − k, component j
    // of its vector kCustomVectorRandomOffset + 4k + j.
    constexpr uint32_t kCustomColorRandomOffset = 0x73A7F7BAu;
    // Vector offsets count up from here and colour offsets count down from the constant above, so
    // no two components or streams share a random sequence. Stream 1, component 2 takes 0x73A7F7BB
    // + 6 = 0x73A7F7C1.
    constexpr uint32_t kCustomVectorRandomOffset = 0x73A7F7BBu;

    // The stored names "mode%d", "vectorComponentCount%d", "color%d" and
    // "vector%d_%d" for streams 0 and 1.
    const char* const kModeNames[] = { "mode0", "mode1" };
    const char* const kCountNames[] = { "vectorComponentCount0", "vectorComponentCount1" };
    const char* const kColorNames[] = { "color0", "color1" };
    const char* const kVectorNames[][CustomDataModule::kComponentCount] = { { "vector0_0", "vector0_1", "vector0_2", "vector0_3" },
        { "vector1_0", "vector1_1", "vector1_2", "vector1_3" } };

    // Four lanes of float colours, component-major.
    typedef float CustomColorLanes[4][4];

    void BroadcastCustomColor(const ColorRGBAf& color, CustomColorLanes out)
    {
        const float components[4] = { color.r, color.g, color.b, color.a };
        for (int c = 0; c < 4; ++c)
            std::fill_n(out[c], 4, components[c]);
    }

    // One r per lane serves all four components, so a particle's result lies on the straight line
    // between its two colours. Separate values per component would shift the hue.
    void LerpCustomColors(const CustomColorLanes low, const CustomColorLanes high, const float r[4], CustomColorLanes out)
    {
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                out[c][k] = low[c][k] + r[k] * (high[c][k] - low[c][k]);
    }

    // The gradient's colour of four lanes at (t, r), each gradient by its
    // own blend or fixed rule.
    void EvaluateCustomColor4(const MinMaxGradient& gradient, const float t[4], const float r[4], CustomColorLanes out)
    {
        CustomColorLanes low, high;
        switch (gradient.minMaxState)
        {
        case MinMaxGradient::ModeColor:
            BroadcastCustomColor(gradient.maxColor, out);
            return;
        case MinMaxGradient::ModeGradient:
            gradient.GetMaxGradient().EvaluateColor4Float(t, out);
            return;
        case MinMaxGradient::ModeRandomBetweenTwoColors:
            BroadcastCustomColor(gradient.minColor, low);
            BroadcastCustomColor(gradient.maxColor, high);
            LerpCustomColors(low, high, r, out);
            return;
        case MinMaxGradient::ModeRandomBetweenTwoGradients:
            gradient.GetMinGradient().EvaluateColor4Float(t, low);
            gradient.GetMaxGradient().EvaluateColor4Float(t, high);
            LerpCustomColors(low, high, r, out);
            return;
        // Here the gradient is sampled at the random value instead of the age, so the colour
        // depends on the particle's random value and does not move as it ages. Any mode value not
        // listed above also ends here.
        default:
            gradient.GetMaxGradient().EvaluateColor4Float(r, out);
            return;
        }
    }
}

void CustomDataModule::Reset()
{
    m_Enabled = false;
    for (int32_t k = 0; k < kStreamCount; ++k)
    {
        modes[k] = kModeDisabled;
        vectorComponentCounts[k] = kComponentCount;
        for (MinMaxCurve& component : vectors[k])
            component.Reset(MinMaxCurve::ModeConstant, 0.0f);
        colors[k].Reset(MinMaxGradient::ModeColor);
    }
}

void CustomDataModule::CheckConsistency()
{
    for (int32_t& count : vectorComponentCounts)
        count = std::clamp(count, 1, int32_t(kComponentCount));
}

void CustomDataModule::Update(ParticleStorage& particles, size_t first, size_t end)
{
    for (int32_t k = 0; k < kStreamCount; ++k)
    {
        // The enabled flag is not tested in this method; the presence of the arrays and the mode
        // decide. A mode outside the enum writes nothing.
        if (!particles.hasCustomData[k])
            continue;
        if (modes[k] == kModeVector)
            UpdateVector(particles, k, first, end);
        else if (modes[k] == kModeColor)
            UpdateColor(particles, k);
    }
}

void CustomDataModule::UpdateVector(ParticleStorage& p, int32_t k, size_t first, size_t end)
{
    // The count is a public field and may not have passed CheckConsistency, so it is limited again
    // before it indexes the arrays. Here 0 stays 0 and writes nothing.
    const int32_t components = std::clamp(vectorComponentCounts[k], 0, int32_t(kComponentCount));
    end = std::min(end, p.Count());
    float t[4], r[4], values[4];
    for (int32_t j = 0; j < components; ++j)
    {
        float* out = p.customData[k][j].data();
        const uint32_t offset = kCustomVectorRandomOffset + uint32_t(4 * k + j);
        // Groups start at first, which need not be a multiple of four. With first 1 and end 3
        // there is one group at 1, and the copy below writes two values.
        for (size_t g = first; g < end; g += 4)
        {
            AgeTimes4(p, g, t);
            Randoms4(p, g, offset, r);
            vectors[k][j].Evaluate4(t, r, values);
            std::copy_n(values, std::min<size_t>(4, end - g), out + g);
        }
    }
}

void CustomDataModule::UpdateColor(ParticleStorage& p, int32_t k)
{
    const size_t count = p.Count();
    // One offset for the whole colour: stream 0 uses the constant itself, stream 1 the constant
    // less one.
    const uint32_t offset = kCustomColorRandomOffset - uint32_t(k);
    float t[4], r[4];
    CustomColorLanes color;
    for (size_t g = 0; g < count; g += 4)
    {
        AgeTimes4(p, g, t);
        Randoms4(p, g, offset, r);
        EvaluateCustomColor4(colors[k], t, r, color);
        // With 6 particles the group at 4 copies two lanes, which keeps the write inside the
        // particles in use.
        const size_t lanes = std::min<size_t>(4, count - g);
        for (int c = 0; c < 4; ++c)
            std::copy_n(color[c], lanes, p.customData[k][c].data() + g);
    }
}

template<class TransferFunction>
void CustomDataModule::Transfer(TransferFunction& transfer)
{
    // The order here is the order of the stored fields, which the serialization test compares name
    // by name.
    TransferEnabled(transfer);
    for (int32_t k = 0; k < kStreamCount; ++k)
    {
        transfer.Transfer(modes[k], kModeNames[k]);
        transfer.Transfer(vectorComponentCounts[k], kCountNames[k]);
        transfer.Transfer(colors[k], kColorNames[k]);
        for (int32_t j = 0; j < kComponentCount; ++j)
            transfer.Transfer(vectors[k][j], kVectorNames[k][j]);
    }
}

INSTANTIATE_TEMPLATE_TRANSFER(CustomDataModule)
