#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Audio/mixer/AudioFastMath.h"
#include "Runtime/Audio/mixer/InternalUnits.h"

namespace
{
    constexpr float kMeterFloor = 1e-16f;

    // The meters of the first eight channels, one lane each, so the
    // per-frame work runs on all lanes at once. A hold value is taken up by
    // a larger value (its counter restarted), else decays once its hold
    // time has run out; the counter stops at -1, where it would otherwise
    // wrap after a long silence.
    struct alignas(16) MeterLanes
    {
        float peak[kFaderMeteredChannels] = {};
        float peakHold[kFaderMeteredChannels] = {};
        float meanSquare[kFaderMeteredChannels] = {};
        float meanSquareHold[kFaderMeteredChannels] = {};
        int32_t peakCounter[kFaderMeteredChannels] = {};
        int32_t meanSquareCounter[kFaderMeteredChannels] = {};
    };

    struct MeterConstants
    {
        float coefficient;
        float peakDecay;
        float holdDecay;
        int32_t holdSamples;
    };

#if defined(__SSE2__)
    inline __m128 Select(__m128 mask, __m128 whenSet, __m128 otherwise)
    {
        return _mm_or_ps(_mm_and_ps(mask, whenSet), _mm_andnot_ps(mask, otherwise));
    }

    inline __m128i Select(__m128i mask, __m128i whenSet, __m128i otherwise)
    {
        return _mm_or_si128(_mm_and_si128(mask, whenSet), _mm_andnot_si128(mask, otherwise));
    }

    inline void Hold(__m128 value, float* holdLanes, int32_t* counterLanes, const MeterConstants& k)
    {
        const __m128 hold = _mm_load_ps(holdLanes);
        const __m128i counter = _mm_load_si128(reinterpret_cast<const __m128i*>(counterLanes));
        const __m128 larger = _mm_cmpgt_ps(value, hold);
        const __m128 decays = _mm_andnot_ps(larger, _mm_castsi128_ps(_mm_cmplt_epi32(counter, _mm_set1_epi32(1))));
        const __m128 decayed = _mm_add_ps(_mm_mul_ps(hold, _mm_set1_ps(k.holdDecay)), _mm_set1_ps(kMeterFloor));
        _mm_store_ps(holdLanes, Select(larger, value, Select(decays, decayed, hold)));
        __m128i down = _mm_sub_epi32(counter, _mm_set1_epi32(1));
        down = _mm_sub_epi32(down, _mm_cmpeq_epi32(down, _mm_set1_epi32(-2)));
        _mm_store_si128(reinterpret_cast<__m128i*>(counterLanes), Select(_mm_castps_si128(larger), _mm_set1_epi32(k.holdSamples), down));
    }

    // One frame's samples (one a lane) into the meters.
    inline void StepLanes(MeterLanes& lanes, const float* x, const MeterConstants& k)
    {
        const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        for (int c = 0; c < kFaderMeteredChannels; c += 4)
        {
            const __m128 sample = _mm_loadu_ps(x + c);
            __m128 meanSquare = _mm_load_ps(lanes.meanSquare + c);
            meanSquare = _mm_add_ps(meanSquare, _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_mul_ps(sample, sample), meanSquare), _mm_set1_ps(k.coefficient)), _mm_set1_ps(kMeterFloor)));
            _mm_store_ps(lanes.meanSquare + c, meanSquare);
            Hold(meanSquare, lanes.meanSquareHold + c, lanes.meanSquareCounter + c, k);
            const __m128 a = _mm_and_ps(sample, absMask);
            const __m128 peak = _mm_load_ps(lanes.peak + c);
            const __m128 fallen = _mm_add_ps(_mm_mul_ps(peak, _mm_set1_ps(k.peakDecay)), _mm_set1_ps(kMeterFloor));
            const __m128 next = Select(_mm_cmplt_ps(a, peak), fallen, a);
            _mm_store_ps(lanes.peak + c, next);
            Hold(next, lanes.peakHold + c, lanes.peakCounter + c, k);
        }
    }
#else
    inline void Hold(float value, float& hold, int32_t& counter, const MeterConstants& k)
    {
        const bool larger = value > hold;
        const bool decays = !larger && counter <= 0;
        hold = larger ? value : decays ? hold * k.holdDecay + kMeterFloor : hold;
        counter = larger ? k.holdSamples : std::max(counter - 1, -1);
    }

    inline void StepLanes(MeterLanes& lanes, const float* x, const MeterConstants& k)
    {
        for (int c = 0; c < kFaderMeteredChannels; ++c)
        {
            lanes.meanSquare[c] += (x[c] * x[c] - lanes.meanSquare[c]) * k.coefficient + kMeterFloor;
            Hold(lanes.meanSquare[c], lanes.meanSquareHold[c], lanes.meanSquareCounter[c], k);
            const float a = std::fabs(x[c]);
            lanes.peak[c] = a < lanes.peak[c] ? lanes.peak[c] * k.peakDecay + kMeterFloor : a;
            Hold(lanes.peak[c], lanes.peakHold[c], lanes.peakCounter[c], k);
        }
    }
#endif

    void Meter(FaderState& state, const float* out, unsigned int length, int channels)
    {
        const int metered = std::min(channels, kFaderMeteredChannels);
        if (length == 0)
            return;
        MeterLanes lanes;
        for (int c = 0; c < metered; ++c)
        {
            const FaderChannelMeter& meter = state.meters[c];
            lanes.peak[c] = meter.peak;
            lanes.peakHold[c] = meter.peakHold;
            lanes.meanSquare[c] = meter.meanSquare;
            lanes.meanSquareHold[c] = meter.meanSquareHold;
            lanes.peakCounter[c] = meter.peakHoldCounter;
            lanes.meanSquareCounter[c] = meter.meanSquareHoldCounter;
        }
        const MeterConstants constants = { state.meanSquareCoefficient, state.peakDecay, state.holdDecay, state.holdSamples };
        float x[kFaderMeteredChannels] = {};
        for (unsigned int frame = 0; frame < length; ++frame)
        {
            const float* samples = out + size_t(frame) * channels;
            if (channels < kFaderMeteredChannels)
            {
                // The unmetered lanes see silence and are never read back.
                for (int c = 0; c < metered; ++c)
                    x[c] = samples[c];
                samples = x;
            }
            StepLanes(lanes, samples, constants);
        }
        state.maxPeak = state.maxPeakHold = state.maxMeanSquare = state.maxMeanSquareHold = 0.0f;
        for (int c = 0; c < metered; ++c)
        {
            FaderChannelMeter& meter = state.meters[c];
            meter.peak = lanes.peak[c];
            meter.peakHold = lanes.peakHold[c];
            meter.meanSquare = lanes.meanSquare[c];
            meter.meanSquareHold = lanes.meanSquareHold[c];
            meter.peakHoldCounter = lanes.peakCounter[c];
            meter.meanSquareHoldCounter = lanes.meanSquareCounter[c];
            state.maxPeak = std::max(state.maxPeak, meter.peak);
            state.maxPeakHold = std::max(state.maxPeakHold, meter.peakHold);
            state.maxMeanSquare = std::max(state.maxMeanSquare, meter.meanSquare);
            state.maxMeanSquareHold = std::max(state.maxMeanSquareHold, meter.meanSquareHold);
        }
    }

    // One frame times a gain.
    inline void ScaleFrame(const float* in, float* out, int channels, float gain)
    {
        int c = 0;
#if defined(__SSE2__)
        const __m128 scale = _mm_set1_ps(gain);
        for (; c + 4 <= channels; c += 4)
            _mm_storeu_ps(out + c, _mm_mul_ps(_mm_loadu_ps(in + c), scale));
#endif
        for (; c < channels; ++c)
            out[c] = in[c] * gain;
    }

    // The largest magnitude of one frame's samples.
    inline float FramePeak(const float* x, int channels)
    {
        int c = 0;
        float peak = 0.0f;
#if defined(__SSE2__)
        const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        __m128 lanes = _mm_setzero_ps();
        for (; c + 4 <= channels; c += 4)
            lanes = _mm_max_ps(lanes, _mm_and_ps(_mm_loadu_ps(x + c), absMask));
        lanes = _mm_max_ps(lanes, _mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(1, 0, 3, 2)));
        lanes = _mm_max_ps(lanes, _mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(2, 3, 0, 1)));
        peak = _mm_cvtss_f32(lanes);
#endif
        for (; c < channels; ++c)
            peak = std::max(peak, std::fabs(x[c]));
        return peak;
    }

    void DetectSilence(FaderState& state, const float* out, unsigned int length, int channels)
    {
        const float coefficient = state.meanSquareCoefficient;
        float level = state.suspendLevel;
        for (unsigned int frame = 0; frame < length; ++frame)
        {
            const float peak = FramePeak(out + size_t(frame) * channels, channels);
            level += (peak * peak - level) * coefficient + kMeterFloor;
        }
        state.suspendLevel = level;
        if (state.countdown > 0)
            state.countdown = std::max<int64_t>(int64_t(state.countdown) - int64_t(length), 0);
    }
}

void InitializeFaderState(FaderState& state, float sampleRate)
{
    using namespace AudioFastMath;
    state.meanSquareCoefficient = coef(0.99f, 0.3f * sampleRate);
    state.peakDecay = 1.0f - coef(0.9f, 1.7f * sampleRate);
    state.holdDecay = FastExp2(3.3229959f * (-0.5f / sampleRate));
    state.holdSamples = int32_t(2.0f * sampleRate);
}

void ProcessFader(FaderState& state, const float* in, float* out, unsigned int length, int channels)
{
    const int32_t flags = state.flags;
    const float target = state.targetGain;
    if ((flags & kFaderApplyGain) != 0 && std::fabs(target - 1.0f) >= 0.001f && length > 0)
    {
        const float step = (target - state.currentGain) / float(length);
        float gain = state.currentGain;
        for (unsigned int frame = 0; frame < length; ++frame, gain += step)
            ScaleFrame(in + size_t(frame) * channels, out + size_t(frame) * channels, channels, gain);
        state.currentGain = gain;
    }
    else if (in != out)
        std::memmove(out, in, size_t(length) * size_t(channels) * sizeof(float));
    if ((flags & kFaderMetering) != 0)
        Meter(state, out, length, channels);
    if ((flags & kFaderSilenceDetection) != 0)
        DetectSilence(state, out, length, channels);
}

int InternalUnitCallbacks::ProcessFader(AudioEffectState* state, float* in, float* out, unsigned int length, int, int outChannels)
{
    if (state->effectData != nullptr)
        ::ProcessFader(*static_cast<FaderState*>(state->effectData), in, out, length, outChannels);
    return 0;
}
