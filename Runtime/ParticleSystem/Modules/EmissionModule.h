#pragma once
// EmissionModule: how many particles a system emits: a rate per second over
// the loop, a rate per unit the emitter travels, and up to eight bursts at
// loop times with random counts and optional repeats. It has no particle
// kernel: the system's emission steps ask its two counting operations, which
// carry their fraction and generator in the run state's EmissionState, so
// resetting or reading the module leaves an emission in progress alone.
#include <cstdint>
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

struct EmissionState;

struct ParticleSystemEmissionBurst
{
    float time;
    uint32_t minCount;
    uint32_t maxCount;
    // 0 repeats without end, 1 fires once.
    uint32_t cycleCount;
    float repeatInterval;

    static const char* GetTypeString() { return "ParticleSystemEmissionBurst"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class EmissionModule : public ParticleSystemModule
{
public:
    enum { kMaxBursts = 8 };

    EmissionModule();

    // Enabled, 10 a second, none by distance, no bursts in use and every
    // slot {0, 30, 30, 1, 0.01}.
    void Reset();
    // Rates at least 0; the bursts in use inside [0, lengthInSec], counts
    // ordered, cycle counts not negative, intervals at least 0.01.
    void CheckConsistency(float lengthInSec);

    // The particles due between loop times t0 and t1 (t1 < t0: the loop
    // wrapped); rateCount takes the rate's share, the rest are bursts. The
    // generator steps on every call.
    uint64_t CountOverTime(EmissionState& state, uint64_t& rateCount, float t0, float t1, float lengthInSec);
    // The summed counts of the bursts in use that fire in [from, to), each at
    // most once; with repeats, also those whose repeats reach into it.
    uint32_t CountBursts(EmissionState& state, bool repeatsAllowed, float from, float to);
    // The particles due for the distance moved at velocity over a step, the
    // rate taken at the loop time. A rate scalar of exactly 0 returns 0
    // without touching the state.
    uint64_t CountOverDistance(EmissionState& state, const Vector3f& velocity, float time, float step, float lengthInSec);

    // Bursts in use: m_BurstCount kept within 0..8 by every read and
    // binding write.
    int32_t BurstCountInUse() const;

    static const char* GetTypeString() { return "EmissionModule"; }
    // Version 4; the safe reader upgrades versions 1 to 3.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve rateOverTime;
    MinMaxCurve rateOverDistance;
    ParticleSystemEmissionBurst m_Bursts[kMaxBursts];
    int32_t m_BurstCount;

private:
    template<class TransferFunction>
    void TransferOldForms(TransferFunction& transfer);
};
