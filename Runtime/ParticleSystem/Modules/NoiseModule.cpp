/*
 * Adds curl noise to the animated velocities of a range of particles, four lanes at a time, in one
 * or more jobs. Update moves the scroll, makes the curves the modes need, draws the sampling
 * offsets from the system's seed and cuts the range into NoiseJob records. RunNoiseJob only reads
 * the module and the particles' positions, ages and seeds, and writes the velocities of its own
 * range, so the jobs share no output. The module must therefore stay unchanged until Update has
 * waited for the fence. CheckConsistency brings the settings into range and rebuilds the curves'
 * two-segment forms, which the jobs then read.
 */
#include "Runtime/ParticleSystem/Modules/NoiseModule.h"

#include <algorithm>
#include <vector>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/ParticleSystem/Modules/Noise/NoiseField.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // A multiple of four, so rounding a job's share up to whole groups never takes it past this
    // limit.
    constexpr size_t kNoiseJobParticles = 500;
    // Added to a particle's seed before its strength randoms are drawn. They are drawn again in
    // every update, so a particle keeps its values for as long as it keeps its seed.
    constexpr uint32_t kNoiseStrengthRandomOffset = 0x3EDCBA94u;
    constexpr float kNoiseScalarLimit = 100000.0f;

    // Scales the low 23 bits to 0..1 with both ends reachable: 0x7FFFFF, which is 8388607, gives
    // 1.
    float RandomUnit(Rand& random)
    {
        return float(random.Get() & 0x7FFFFFu) * 1.1920930e-07f;
    }

    // A curve's four values that jobs may compute side by side: the
    // two-segment forms or the key search without the curve's shared cache.
    // The curves a mode uses are made before the jobs start.
    void EvaluateShared4(const MinMaxCurve& curve, const float t[4], const float r[4], float out[4])
    {
        const float scalar = curve.scalar, minScalar = curve.minScalar;
        if (curve.minMaxState == MinMaxCurve::ModeConstant || curve.GetMaxCurve() == nullptr)
        {
            std::fill_n(out, 4, scalar);
            return;
        }
        if (curve.minMaxState == MinMaxCurve::ModeRandomBetweenConstants)
        {
            for (int k = 0; k < 4; ++k)
                out[k] = minScalar + r[k] * (scalar - minScalar);
            return;
        }
        // The two-segment forms already contain the scalar, so only the key search multiplies by
        // it.
        const bool forms = curve.TwoSegmentFormsValid();
        const auto values = [&](const ParticleAnimationCurve& c, float v[4]) {
            if (forms)
                c.twoSegment.Evaluate4(t, v);
            else
                for (int k = 0; k < 4; ++k)
                    v[k] = c.EvaluateWithoutCache(t[k]) * scalar;
        };
        values(*curve.GetMaxCurve(), out);
        if (curve.minMaxState != MinMaxCurve::ModeRandomBetweenCurves || curve.GetMinCurve() == nullptr)
            return;
        float low[4];
        values(*curve.GetMinCurve(), low);
        // A random of 0 gives the minimum curve and 1 the maximum: low 1, high 3 and random 0.25
        // give 1.5.
        for (int k = 0; k < 4; ++k)
            out[k] = low[k] + r[k] * (out[k] - low[k]);
    }

    // Creating a curve writes to the MinMaxCurve, so it happens on the updating thread, before any
    // job reads the curve.
    void MakeCurvesOf(MinMaxCurve& curve)
    {
        if (curve.UsesMaxCurve())
            curve.GetOrCreateMaxCurve();
        if (curve.UsesMinCurve())
            curve.GetOrCreateMinCurve();
    }

    // The forms depend on the scalar and are rebuilt after the clamp. Otherwise they would go on
    // giving values for the old scalar.
    void ClampCurveScalar(MinMaxCurve& curve)
    {
        curve.scalar = std::clamp(curve.scalar, -kNoiseScalarLimit, kNoiseScalarLimit);
        curve.twoSegmentFormsValid = curve.BuildTwoSegmentForms() ? 1 : 0;
    }

    // The straight line from −1 at 0 to 1 at 1.
    void ResetRemapCurve(MinMaxCurve& curve)
    {
        curve.Reset(MinMaxCurve::ModeCurve, 1.0f);
        Keyframe keys[2] = { Keyframe(0.0f, -1.0f), Keyframe(1.0f, 1.0f) };
        // The slope between the keys is (1 − (−1)) / (1 − 0) = 2 on both inner sides, which keeps
        // the segment straight: 0.25 maps to −0.5.
        keys[0].inSlope = 0.0f, keys[0].outSlope = 2.0f;
        keys[1].inSlope = 2.0f, keys[1].outSlope = 0.0f;
        curve.GetOrCreateMaxCurve().Assign(keys, keys + 2);
        curve.twoSegmentFormsValid = curve.BuildTwoSegmentForms() ? 1 : 0;
    }

    // One job's share of the work. The pointers are borrowed and must outlive the job; the offsets
    // are the same in every job, so the split doesn't show in the noise.
    struct NoiseJob
    {
        const NoiseModule* module;
        ParticleStorage* particles;
        size_t first, end;
        float offsets[3];
    };

    void RunNoiseJob(void* data)
    {
        const NoiseJob& job = *static_cast<const NoiseJob*>(data);
        const NoiseModule& m = *job.module;
        ParticleStorage& p = *job.particles;
        // Keeps the divisions by f below finite when the frequency is 0, which a property binding
        // can store without passing CheckConsistency.
        const float f = std::max(m.frequency, 0.00001f);
        // The noise slopes grow in proportion to f. Damping divides that factor out, so a higher
        // frequency gives finer noise but not a stronger one: f = 0.5 gives a gain of 2.
        const float gain = m.damping ? 1.0f / f : 1.0f;
        const MinMaxCurve* strengths[3] = { &m.strength, m.separateAxes ? &m.strengthY : &m.strength, m.separateAxes ? &m.strengthZ : &m.strength };
        const MinMaxCurve* remaps[3] = { &m.remap, m.separateAxes ? &m.remapY : &m.remap, m.separateAxes ? &m.remapZ : &m.remap };
        const NoiseFloat4 fLanes = NoiseLanes(f), scroll = NoiseLanes(m.scrollOffset), scale = NoiseLanes(m.octaveScale),
                          multiplier = NoiseLanes(m.octaveMultiplier);
        // The remap has no random of its own: a fixed 1 selects the maximum curve when it lies
        // between two curves.
        const float ones[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        ParticleFloatStream* positions[3] = { &p.positionX, &p.positionY, &p.positionZ };
        ParticleFloatStream* velocities[3] = { &p.animatedVelocityX, &p.animatedVelocityY, &p.animatedVelocityZ };
        for (size_t g = job.first; g < job.end; g += 4)
        {
            // The last group may have fewer than four particles. Its spare lanes stay at 0, are
            // computed along with the rest and are never written back.
            const size_t lanes = std::min<size_t>(4, job.end - g);
            float age[4] = {}, randoms[3][4] = {};
            NoisePoint at{ NoiseLanes(0.0f), NoiseLanes(0.0f), NoiseLanes(0.0f) };
            NoiseFloat4* coordinates[3] = { &at.a1, &at.a2, &at.a3 };
            for (size_t l = 0; l < lanes; ++l)
            {
                const size_t i = g + l;
                age[l] = p.agePercent[i] * 0.01f;
                Rand random(p.randomSeed[i] + kNoiseStrengthRandomOffset);
                // With shared axes a single draw serves all three components, so they get the same
                // strength.
                for (int axis = 0; axis < (m.separateAxes ? 3 : 1); ++axis)
                    randoms[axis][l] = RandomUnit(random);
                // Shifts the sampled point by up to 100 units per axis, not the particle itself,
                // so systems with different seeds read different parts of the field.
                for (int axis = 0; axis < 3; ++axis)
                    (*coordinates[axis])[l] = (*positions[axis])[i] + 100.0f * job.offsets[axis];
            }
            const NoisePoint v = NoiseCurl(at, scroll, m.quality + 1, fLanes, m.octaves, scale, multiplier);
            const NoiseFloat4 components[3] = { v.a1, v.a2, v.a3 };
            for (int axis = 0; axis < 3; ++axis)
            {
                float s[4], value[4];
                EvaluateShared4(*strengths[axis], age, randoms[m.separateAxes ? axis : 0], s);
                for (int k = 0; k < 4; ++k)
                    value[k] = components[axis][k];
                if (m.remapEnabled)
                {
                    float u[4];
                    // Maps −2f..2f to 0..1 and clamps what lies outside. With f = 3 a value of 3
                    // becomes 0.75; the default remap turns that into 0.5, and the factor 2f below
                    // brings it back to 3. A value of 7 is cut to 6.
                    for (int k = 0; k < 4; ++k)
                        u[k] = std::clamp(value[k] * (0.5f / f) * 0.5f + 0.5f, 0.0f, 1.0f);
                    EvaluateShared4(*remaps[axis], u, ones, value);
                    for (int k = 0; k < 4; ++k)
                        value[k] *= 2.0f * f;
                }
                for (size_t l = 0; l < lanes; ++l)
                    (*velocities[axis])[g + l] += gain * s[l] * value[l];
            }
        }
    }
}

// The constructor relies on this to give the plain fields their first values, since they have no
// initializers.
void NoiseModule::Reset()
{
    m_Enabled = false;
    for (MinMaxCurve* axis : { &strength, &strengthY, &strengthZ })
        axis->Reset(MinMaxCurve::ModeConstant, 1.0f);
    frequency = 0.5f;
    separateAxes = false;
    damping = true;
    octaves = 1;
    octaveMultiplier = 0.5f;
    octaveScale = 2.0f;
    quality = 2;
    scrollSpeed.Reset(MinMaxCurve::ModeConstant, 0.0f);
    scrollOffset = 0.0f;
    for (MinMaxCurve* axis : { &remap, &remapY, &remapZ })
        ResetRemapCurve(*axis);
    remapEnabled = false;
}

void NoiseModule::CheckConsistency()
{
    // Unused axes are included, so they are in range when separateAxes or the remap is turned on
    // later.
    for (MinMaxCurve* curve : { &strength, &strengthY, &strengthZ, &scrollSpeed, &remap, &remapY, &remapZ })
        ClampCurveScalar(*curve);
    // The negated tests turn NaN into the lower bound.
    frequency = !(frequency >= 0.0001f) ? 0.0001f : std::min(frequency, kNoiseScalarLimit);
    octaves = std::clamp(octaves, 1, 4);
    octaveMultiplier = !(octaveMultiplier >= 0.0f) ? 0.0f : std::min(octaveMultiplier, 1.0f);
    octaveScale = !(octaveScale >= 1.0f) ? 1.0f : std::min(octaveScale, 4.0f);
    quality = std::clamp(quality, 0, 2);
}

// Splits the count evenly over the fewest jobs, then rounds up to whole groups of four: 1001
// particles need 3 jobs, 334 each, rounded to 336, so the jobs get 336, 336 and 329.
size_t NoiseModule::JobSize(size_t count)
{
    const size_t jobs = (count + kNoiseJobParticles - 1) / kNoiseJobParticles;
    if (jobs == 0)
        return 0;
    return ((count + jobs - 1) / jobs + 3) & ~size_t(3);
}

void NoiseModule::Update(const ParticleSystemMainSettings& settings, ParticleStorage& particles, size_t first, size_t end, const float step[4], bool perFrame,
    float time)
{
    // Comes before the early returns, so the scroll goes on while there are no particles.
    if (perFrame)
    {
        const float t[4] = { time / settings.lengthInSec, 0.0f, 0.0f, 0.0f }, r[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        float speed[4];
        scrollSpeed.Evaluate4(t, r, speed);
        scrollOffset += step[0] * speed[0];
    }
    if (quality < 0 || quality > 2)
    {
        ErrorString("Unexpected number of dimensions passed to particle noise");
        return;
    }
    // An empty range must leave here: JobSize would return 0 and the loop below would never
    // advance.
    end = std::min(end, particles.Count());
    if (first >= end)
        return;
    for (MinMaxCurve* curve : { &strength, &strengthY, &strengthZ, &remap, &remapY, &remapZ })
        MakeCurvesOf(*curve);
    // Seeded afresh in each update, so the offsets stay the same from frame to frame and the noise
    // doesn't jump.
    Rand offsets(uint32_t(settings.randomSeed));
    NoiseJob job{ this, &particles, first, end, {} };
    for (float& offset : job.offsets)
        offset = RandomUnit(offsets);
    const size_t size = JobSize(end - first);
    std::vector<NoiseJob> jobs;
    for (size_t from = first; from < end; from += size)
    {
        job.first = from;
        job.end = std::min(end, from + size);
        jobs.push_back(job);
    }
    if (jobs.size() == 1)
    {
        RunNoiseJob(&jobs[0]);
        return;
    }
    // The entries point into jobs, so they are gathered only once that vector has stopped growing.
    std::vector<JobArrayEntry> entries;
    for (NoiseJob& each : jobs)
        entries.push_back(JobArrayEntry{ &RunNoiseJob, &each });
    JobFence fence;
    ScheduleJobArray(fence, entries.data(), uint32_t(entries.size()));
    // The jobs and entries are local, so the wait must come before they go out of scope.
    WaitForJobFence(fence);
}

// The order of the calls and the names are the stored layout. Align follows the bools that have
// wider fields after them.
template<class TransferFunction>
void NoiseModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(strength, "strength");
    transfer.Transfer(strengthY, "strengthY");
    transfer.Transfer(strengthZ, "strengthZ");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
    transfer.Transfer(frequency, "frequency");
    transfer.Transfer(damping, "damping");
    transfer.Align();
    transfer.Transfer(octaves, "octaves");
    transfer.Transfer(octaveMultiplier, "octaveMultiplier");
    transfer.Transfer(octaveScale, "octaveScale");
    transfer.Transfer(quality, "quality");
    transfer.Transfer(scrollSpeed, "scrollSpeed");
    transfer.Transfer(remap, "remap");
    transfer.Transfer(remapY, "remapY");
    transfer.Transfer(remapZ, "remapZ");
    transfer.Transfer(remapEnabled, "remapEnabled");
}

INSTANTIATE_TEMPLATE_TRANSFER(NoiseModule)
