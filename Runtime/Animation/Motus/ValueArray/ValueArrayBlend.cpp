/*
 * Blends, layers and differences value arrays kind by kind: the public functions split their
 * records into typed spans and walk the flagged values of each. A weighted blend calls
 * AccumulateValueArray once per input, then FinishValueArrayBlend once, and carries the
 * accumulator, weights and written mask unchanged between the calls. Layers carry the output and
 * the unwritten mask in the same way, so their order matters. Quaternions take their own path,
 * because q and -q are one rotation and their differences are compositions. Bools are not handled.
 */
#include "Runtime/Animation/Motus/ValueArray/ValueArrayBlend.h"

#include "Runtime/Animation/Motus/ValueArray/ValueArraySpans.h"

namespace motus
{
namespace
{
    // step(i) for each value i below every view's count whose flag is set.
    template<class Step, class... Spans>
    void ForEachFlagged(ValueSpan<const uint8_t> flags, Step step, const Spans&... spans)
    {
        // The flags count too: 4 flags over 3 values give 3 steps. A span that the step captures
        // must also be passed here, or nothing keeps i inside it.
        const uint32_t n = CommonCount(flags, spans...);
        for (uint32_t i = 0; i < n; ++i)
            if (flags[i] != 0)
                step(i);
    }

    // Rotations keep their sum in the running value's hemisphere.
    template<bool kRotation, class T>
    T Aligned(T running, T value)
    {
        // The choice is made at compile time, so QuatAlign is not instantiated for the float
        // arrays.
        if constexpr (kRotation)
            return QuatAlign(running, value);
        else
            return value;
    }

    template<bool kRotation, class T>
    void AccumulateSpan(ValueSpan<T> accumulator, ValueSpan<float> weights, ValueSpan<uint8_t> written,
        ValueSpan<const T> source, ValueSpan<const uint8_t> sourceMask, float w)
    {
        ForEachFlagged(sourceMask, [&](uint32_t i) {
            // The first write resets the slot, so a caller clears only the written mask before a
            // blend; old sums and weights may hold anything.
            if (written[i] == 0)
            {
                accumulator[i] = T();
                weights[i] = 0.0f;
                written[i] = 1;
            }
            weights[i] += w;
            // The source is aligned with the sum so far, before this input is added. Floats 2 and
            // 4, each at w 0.25, leave the sum 1.5 and the weight 0.5.
            accumulator[i] += w * Aligned<kRotation>(accumulator[i], source[i]);
        }, accumulator, weights, written, source);
    }

    void AccumulateIntSpan(ValueSpan<int32_t> accumulator, ValueSpan<float> weights, ValueSpan<uint8_t> written,
        ValueSpan<const int32_t> source, ValueSpan<const uint8_t> sourceMask, float w)
    {
        ForEachFlagged(sourceMask, [&](uint32_t i) {
            if (written[i] == 0)
            {
                accumulator[i] = 0;
                weights[i] = -1.0f;
                written[i] = 1;
            }
            if (w > weights[i])
            {
                // For ints this is the largest weight so far, not a sum as in AccumulateSpan. It
                // does not tell how much weight is missing, so ints must stay out of AddDefaults.
                weights[i] = w;
                accumulator[i] = source[i];
            }
        }, accumulator, weights, written, source);
    }

    template<bool kRotation, class T>
    void AddDefaults(ValueSpan<T> values, ValueSpan<const uint8_t> written, ValueSpan<const float> weights, ValueSpan<const T> defaults)
    {
        ForEachFlagged(written, [&](uint32_t i) {
            // A sum of 1.5 at weight 0.5 with default 10 becomes 1.5 + 0.5 x 10 = 6.5. Weights
            // above 1 are not scaled back: 2 and 4 at 0.75 each stay 4.5.
            if (weights[i] < 1.0f)
                values[i] += (1.0f - weights[i]) * Aligned<kRotation>(values[i], defaults[i]);
        }, values, weights, defaults);
    }

    // out = combine(previous, layer) where the layer mask is set; previous is
    // the base value while the value is unwritten.
    template<class T, class Combine>
    void BlendLayerSpan(ValueSpan<const T> base, ValueSpan<const T> layer, ValueSpan<const uint8_t> layerMask,
        ValueSpan<T> output, ValueSpan<uint8_t> unwritten, Combine combine)
    {
        ForEachFlagged(layerMask, [&](uint32_t i) {
            // Read before the output is overwritten. With base 1, layer 3 and w 0.25, a first
            // override gives 1.5; the flag is then clear, so the same layer again starts from 1.5
            // and gives 1.875.
            const T previous = unwritten[i] != 0 ? base[i] : output[i];
            output[i] = combine(previous, layer[i]);
            unwritten[i] = 0;
        }, base, layer, output, unwritten);
    }

    template<class T>
    void SubtractValues(ValueSpan<const T> reference, ValueSpan<T> values, ValueSpan<const uint8_t> mask)
    {
        ForEachFlagged(mask, [&](uint32_t i) { values[i] = values[i] - reference[i]; }, reference, values);
    }

    template<class T>
    void AddDifference(ValueSpan<const T> a, ValueSpan<const T> b, ValueSpan<T> output, ValueSpan<const uint8_t> mask, float w)
    {
        // Output 2 with a 5, b 2 and w 0.5 becomes 3.5. The output is read as well as written, so
        // it must hold valid values beforehand.
        ForEachFlagged(mask, [&](uint32_t i) { output[i] = output[i] + w * (a[i] - b[i]); }, a, b, output);
    }
}

void AccumulateValueArray(ValueArray& accumulator, ValueArrayWeight& weights, ValueArrayMask& written,
    const ValueArray& source, const ValueArrayMask& sourceMask, float w)
{
    AccumulateSpan<false>(PositionValues(accumulator), PositionValues(weights), PositionValues(written), PositionValues(source), PositionValues(sourceMask), w);
    // Only this call aligns hemispheres. Without it, inputs q and -q at equal weight would cancel
    // to zero.
    AccumulateSpan<true>(QuaternionValues(accumulator), QuaternionValues(weights), QuaternionValues(written), QuaternionValues(source), QuaternionValues(sourceMask), w);
    AccumulateSpan<false>(ScaleValues(accumulator), ScaleValues(weights), ScaleValues(written), ScaleValues(source), ScaleValues(sourceMask), w);
    AccumulateSpan<false>(FloatValues(accumulator), FloatValues(weights), FloatValues(written), FloatValues(source), FloatValues(sourceMask), w);
    AccumulateIntSpan(IntValues(accumulator), IntValues(weights), IntValues(written), IntValues(source), IntValues(sourceMask), w);
}

void FinishValueArrayBlend(ValueArray& values, const ValueArrayMask& written, const ValueArrayWeight& weights, const ValueArray* defaults)
{
    // The defaults go in before the normalization below. Normalized first, a rotation sum of
    // weight 0.25 would count as a full 1 against 0.75 of the default.
    if (defaults != nullptr)
    {
        AddDefaults<false>(PositionValues(values), PositionValues(written), PositionValues(weights), PositionValues(*defaults));
        AddDefaults<true>(QuaternionValues(values), QuaternionValues(written), QuaternionValues(weights), QuaternionValues(*defaults));
        AddDefaults<false>(ScaleValues(values), ScaleValues(written), ScaleValues(weights), ScaleValues(*defaults));
        AddDefaults<false>(FloatValues(values), FloatValues(written), FloatValues(weights), FloatValues(*defaults));
    }
    const ValueSpan<float4> quaternions = QuaternionValues(values);
    // This runs with or without defaults. The other kinds are never divided by their weight, so
    // without defaults a weight sum below 1 leaves them scaled down.
    ForEachFlagged(QuaternionValues(written), [&](uint32_t i) { quaternions[i] = QuatNormalize(quaternions[i]); }, quaternions);
}

void BlendValueArrayLayer(const ValueArray& base, const ValueArray& layer, const ValueArrayMask& layerMask, bool additive,
    ValueArray& output, ValueArrayMask& unwritten, float w)
{
    const auto vectors = [additive, w](float4 previous, float4 value) -> float4 {
        if (additive)
            return w * value + previous;
        // From w 1 the layer is taken as it is, which also stops overshoot: previous 1 and layer 3
        // at w 2 give 3, not 5.
        return w < 1.0f ? previous + w * (value - previous) : value;
    };
    const auto rotations = [additive, w](float4 previous, float4 value) -> float4 {
        if (additive)
            return QuatMul(previous, QuatWeight(value, w));
        // Both ends must lie in one hemisphere, or the interpolation would take the long way
        // round. At w 1 and above, the layer's quaternion is returned with its stored sign,
        // neither aligned nor normalized.
        return w < 1.0f ? QuatNormalize(previous + w * (QuatAlign(previous, value) - previous)) : value;
    };
    const auto floats = [additive, w](float previous, float value) -> float {
        if (additive)
            return value * w + previous;
        return w < 1.0f ? value * w + (1.0f - w) * previous : value;
    };
    // The additive flag is not captured: ints are switched, not summed, in both modes, and at
    // exactly 0.5 the previous value stays.
    const auto ints = [w](int32_t previous, int32_t value) { return w > 0.5f ? value : previous; };
    BlendLayerSpan(PositionValues(base), PositionValues(layer), PositionValues(layerMask), PositionValues(output), PositionValues(unwritten), vectors);
    BlendLayerSpan(QuaternionValues(base), QuaternionValues(layer), QuaternionValues(layerMask), QuaternionValues(output), QuaternionValues(unwritten), rotations);
    BlendLayerSpan(ScaleValues(base), ScaleValues(layer), ScaleValues(layerMask), ScaleValues(output), ScaleValues(unwritten), vectors);
    BlendLayerSpan(FloatValues(base), FloatValues(layer), FloatValues(layerMask), FloatValues(output), FloatValues(unwritten), floats);
    BlendLayerSpan(IntValues(base), IntValues(layer), IntValues(layerMask), IntValues(output), IntValues(unwritten), ints);
}

void SubtractValueArray(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    SubtractValues(PositionValues(reference), PositionValues(values), PositionValues(mask));
    SubtractValues(ScaleValues(reference), ScaleValues(values), ScaleValues(mask));
    SubtractValues(FloatValues(reference), FloatValues(values), FloatValues(mask));
    const ValueSpan<const float4> referenceRotations = QuaternionValues(reference);
    const ValueSpan<float4> rotations = QuaternionValues(values);
    ForEachFlagged(QuaternionValues(mask), [&](uint32_t i) {
        // The conjugate stands on the left, so reference x delta gives the value back. Swapping
        // the factors would break that match with the right-hand composition used when deltas are
        // applied.
        rotations[i] = QuatNormalize(QuatMul(QuatConjugate(referenceRotations[i]), rotations[i]));
    }, referenceRotations, rotations);
}

void AddValueArrayAdditive(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask, float w)
{
    AddDifference(PositionValues(a), PositionValues(b), PositionValues(output), PositionValues(mask), w);
    AddDifference(ScaleValues(a), ScaleValues(b), ScaleValues(output), ScaleValues(mask), w);
    AddDifference(FloatValues(a), FloatValues(b), FloatValues(output), FloatValues(mask), w);
    const ValueSpan<const float4> rotationsA = QuaternionValues(a);
    const ValueSpan<const float4> rotationsB = QuaternionValues(b);
    const ValueSpan<float4> rotations = QuaternionValues(output);
    ForEachFlagged(QuaternionValues(mask), [&](uint32_t i) {
        // Same factor order as in SubtractValueArray: if the output holds b's rotation, w 1 turns
        // it into a's.
        const float4 difference = QuatMul(QuatConjugate(rotationsB[i]), rotationsA[i]);
        rotations[i] = QuatNormalize(QuatMul(rotations[i], QuatWeight(difference, w)));
    }, rotationsA, rotationsB, rotations);
}
}
