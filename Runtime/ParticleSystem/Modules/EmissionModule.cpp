#include "Runtime/ParticleSystem/Modules/EmissionModule.h"

#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
    // Uniform in [0, 1) from the low 23 bits of one step.
    float StepUniform(Rand& random)
    {
        return float(random.Get() & 0x7FFFFF) * 1.1920930e-07f;
    }

    // The shortest interval a repeat uses: a bound interval of 0 would
    // divide by zero.
    constexpr float kMinRepeatInterval = 0.01f;

    // Whole particles of the carried fraction plus amount; the rest is
    // carried on. A non-finite or negative sum emits nothing.
    uint64_t TakeWholeParticles(EmissionState& state, float amount)
    {
        const float n = state.emitFraction + amount;
        state.invEmitCount = amount >= 0.0001f ? 1.0f / amount : 1.0f;
        if (!(n > 0.0f) || !std::isfinite(n))
        {
            state.emitFraction = 0.0f;
            return 0;
        }
        const float whole = std::trunc(n);
        state.emitFraction = n - whole;
        return whole >= 1.8e19f ? UINT64_MAX : uint64_t(whole);
    }

    // A count from the half-open range minCount .. maxCount + 1, compared as
    // signed values; equal ends take no random step.
    uint32_t BurstCount(const ParticleSystemEmissionBurst& burst, Rand& random)
    {
        const int32_t low = int32_t(burst.minCount);
        const int32_t high = int32_t(burst.maxCount + 1u);
        // The distance between the ends in unsigned arithmetic: it may pass
        // the largest signed value.
        if (low < high)
            return burst.minCount + random.Get() % (uint32_t(high) - uint32_t(low));
        if (low > high)
            return burst.minCount - random.Get() % (uint32_t(low) - uint32_t(high));
        return burst.minCount;
    }

    bool BurstFires(const ParticleSystemEmissionBurst& burst, bool repeatsAllowed, float from, float to)
    {
        const float t = burst.time;
        if (from <= t && t < to)
            return true;
        if (!repeatsAllowed || !(t < from) || burst.cycleCount == 1)
            return false;
        const float interval = std::max(burst.repeatInterval, kMinRepeatInterval);
        const float elapsed = (from - t) / interval;
        if (burst.cycleCount != 0 && elapsed >= float(burst.cycleCount) - 1.0f)
            return false;
        // Whole repeats compared as floats: no integer conversion to overflow.
        return std::trunc((to - t) / interval) > std::trunc(elapsed);
    }

    void ClampNotNegative(MinMaxCurve& curve)
    {
        if (!(curve.scalar >= 0.0f))
            curve.scalar = 0.0f;
        curve.twoSegmentFormsValid = curve.BuildTwoSegmentForms() ? 1 : 0;
    }
}

EmissionModule::EmissionModule()
{
    Reset();
}

void EmissionModule::Reset()
{
    m_Enabled = true;
    rateOverTime.Reset(MinMaxCurve::ModeConstant, 10.0f);
    rateOverDistance.Reset(MinMaxCurve::ModeConstant, 0.0f);
    for (ParticleSystemEmissionBurst& burst : m_Bursts)
        burst = ParticleSystemEmissionBurst{ 0.0f, 30, 30, 1, kMinRepeatInterval };
    m_BurstCount = 0;
}

int32_t EmissionModule::BurstCountInUse() const
{
    return std::clamp<int32_t>(m_BurstCount, 0, kMaxBursts);
}

void EmissionModule::CheckConsistency(float lengthInSec)
{
    ClampNotNegative(rateOverTime);
    ClampNotNegative(rateOverDistance);
    for (int32_t i = 0; i < BurstCountInUse(); ++i)
    {
        ParticleSystemEmissionBurst& burst = m_Bursts[i];
        burst.time = burst.time < 0.0f ? 0.0f : std::min(burst.time, lengthInSec);
        if (int32_t(burst.minCount) < 0)
            burst.minCount = 0;
        if (int32_t(burst.maxCount) < int32_t(burst.minCount))
            burst.maxCount = burst.minCount;
        if (int32_t(burst.cycleCount) < 0)
            burst.cycleCount = 0;
        if (!(burst.repeatInterval >= kMinRepeatInterval))
            burst.repeatInterval = kMinRepeatInterval;
    }
}

uint32_t EmissionModule::CountBursts(EmissionState& state, bool repeatsAllowed, float from, float to)
{
    uint32_t sum = 0;
    for (int32_t i = 0; i < BurstCountInUse(); ++i)
    {
        if (BurstFires(m_Bursts[i], repeatsAllowed, from, to))
            sum += BurstCount(m_Bursts[i], state.random);
    }
    return sum;
}

uint64_t EmissionModule::CountOverTime(EmissionState& state, uint64_t& rateCount, float t0, float t1, float lengthInSec)
{
    const float r = StepUniform(state.random);
    t0 = std::max(t0, 0.0f);
    t1 = std::max(t1, 0.0f);
    const bool wrapped = t1 < t0;
    float amount = 0.0f;
    if (rateOverTime.scalar > 0.0f)
    {
        // The rate is taken at the end of each interval.
        float end = t1;
        if (wrapped)
        {
            amount = t1 * std::max(rateOverTime.Evaluate(t1 / lengthInSec, r), 0.0f);
            end = lengthInSec;
        }
        amount += (end - t0) * std::max(rateOverTime.Evaluate(end / lengthInSec, r), 0.0f);
    }
    uint64_t bursts;
    if (wrapped)
    {
        // The start of the new loop first, then the old loop's tail up to
        // just past its end, without repeats.
        bursts = CountBursts(state, true, 0.0f, t1);
        bursts += CountBursts(state, false, t0, lengthInSec + 0.0001f);
    }
    else
        bursts = CountBursts(state, true, t0, t1);
    rateCount = TakeWholeParticles(state, amount);
    return rateCount + bursts;
}

uint64_t EmissionModule::CountOverDistance(EmissionState& state, const Vector3f& velocity, float time, float step, float lengthInSec)
{
    if (rateOverDistance.scalar == 0.0f)
        return 0;
    const float r = StepUniform(state.random);
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    const float amount = std::max(rateOverDistance.Evaluate(time / lengthInSec, r), 0.0f) * step * speed;
    return TakeWholeParticles(state, amount);
}
