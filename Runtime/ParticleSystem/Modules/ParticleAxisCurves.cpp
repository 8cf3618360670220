/*
 * Gathers normalised ages and repeatable random factors for up to four particles at a time,
 * evaluates one curve per axis from them, and integrates a single curve over age. The ages and
 * each row of factors in a group have the four-lane layout that EvaluateAxisCurves and
 * AxisIntegral::Evaluate take. AxisIntegral prepares its forms in the constructor, so one object
 * can serve many groups. AlignAxisModes changes y and z in place and so has to run before the
 * curves are evaluated.
 */
#include "Runtime/ParticleSystem/Modules/ParticleAxisCurves.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/ModuleSpace.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

void AlignAxisModes(const char* moduleName, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z)
{
    if (y.minMaxState == x.minMaxState && z.minMaxState == x.minMaxState)
        return;
    static std::atomic<bool> warned{ false };
    if (!warned.exchange(true))
        WarningString(FormatString("%s: the x, y and z curves are in different modes; all three use the mode of x.", moduleName).c_str());
    for (MinMaxCurve* curve : { &y, &z })
    {
        // The mode is set before the forms are rebuilt, because validity recorded under the old
        // mode need not hold under the new one.
        curve->minMaxState = x.minMaxState;
        curve->twoSegmentFormsValid = curve->BuildTwoSegmentForms() ? 1 : 0;
    }
}

ParticleAxisGroup::ParticleAxisGroup(const ParticleStorage& p, size_t first, size_t lanes, uint32_t offset, bool withFactors)
{
    uint32_t x[4], y[4], z[4], w[4];
    for (size_t l = 0; l < 4; ++l)
    {
        // first itself must be a valid index: with lanes 2 the four lanes read first, first + 1,
        // first, first.
        const size_t i = first + (l < lanes ? l : 0);
        t[l] = p.agePercent[i] * 0.01f;
        x[l] = p.randomSeed[i] + offset;
    }
    if (!withFactors)
    {
        // Modes without factors never weigh by them; zeros keep a product
        // with a zero span exact.
        std::fill(&r[0][0], &r[0][0] + 12, 0.0f);
        return;
    }
    // The generator of each lane seeded and stepped three times, the four
    // lanes side by side.
    for (int l = 0; l < 4; ++l)
    {
        y[l] = x[l] * Rand::kSeedMultiplier + 1u;
        z[l] = y[l] * Rand::kSeedMultiplier + 1u;
        w[l] = z[l] * Rand::kSeedMultiplier + 1u;
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int l = 0; l < 4; ++l)
        {
            const uint32_t s = x[l] ^ (x[l] << 11);
            x[l] = y[l], y[l] = z[l], z[l] = w[l];
            w[l] = w[l] ^ (w[l] >> 19) ^ s ^ (s >> 8);
            // The low 23 bits times 2^-23 give 0 to 8388607 / 8388608, so a factor never reaches
            // 1. The state carries over from axis to axis, so the order of the axes decides which
            // output each one gets.
            r[axis][l] = float(w[l] & 0x7FFFFFu) * 1.1920930e-07f;
        }
    }
}

void ParticleAgesAndRandoms(const ParticleStorage& p, size_t first, size_t lanes, uint32_t offset, float t[4], float r[4])
{
    for (size_t l = 0; l < 4; ++l)
    {
        const size_t i = first + (l < lanes ? l : 0);
        t[l] = p.agePercent[i] * 0.01f;
        r[l] = ParticleRandom(p.randomSeed[i], offset);
    }
}

void AxisDisplacementBox(const MinMaxCurve* const curves[3], bool twice, float lifetime, bool inWorldSpace, const Matrix4x4f& worldToLocal, Vector3f& lo,
    Vector3f& hi)
{
    // The curves run over normalised age, so each integration over time brings in one factor of
    // lifetime: a constant 2 integrates to 2 over the whole age range and to 6 over 3 seconds.
    const float scale = twice ? lifetime * lifetime : lifetime;
    for (int axis = 0; axis < 3; ++axis)
    {
        const MinMaxRange range = twice ? curves[axis]->FindMinMaxDoubleIntegrated() : curves[axis]->FindMinMaxIntegrated();
        lo[axis] = range.first * scale;
        hi[axis] = range.second * scale;
    }
    if (inWorldSpace)
        TurnModuleBoxToLocal(worldToLocal, lo, hi);
}

void EvaluateAxisCurves(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z, const float t[4], const float r[3][4], float out[3][4])
{
    x.Evaluate4(t, r[0], out[0]);
    y.Evaluate4(t, r[1], out[1]);
    z.Evaluate4(t, r[2], out[2]);
}

// Keeps a reference, so the curve must outlive this object. The segmented forms are a snapshot
// taken here, while constants and the numeric path read the curve again at each Evaluate.
AxisIntegral::AxisIntegral(const MinMaxCurve& curve, bool twice)
    : m_Curve(curve)
    , m_Twice(twice)
    , m_Segmented(curve.CanUseSegmentedForms())
{
    if (!curve.UsesMaxCurve() || !m_Segmented)
        return;
    m_Forms.Build(curve);
    if (twice)
        m_Forms.DoubleIntegrate();
    else
        m_Forms.Integrate();
}

void AxisIntegral::Evaluate(const float t[4], const float r[4], float out[4]) const
{
    if (!m_Curve.UsesMaxCurve())
    {
        const bool random = m_Curve.minMaxState == MinMaxCurve::ModeRandomBetweenConstants;
        for (int l = 0; l < 4; ++l)
        {
            const float value = random ? m_Curve.minScalar + r[l] * (m_Curve.scalar - m_Curve.minScalar) : m_Curve.scalar;
            // A constant c integrates to c * t, and a second time to c * t * t / 2: 3 at age 0.5
            // gives 1.5, or 0.375 with twice.
            out[l] = value * (m_Twice ? t[l] * t[l] * 0.5f : t[l]);
        }
        return;
    }
    float high[4], low[4];
    if (!m_Segmented)
    {
        for (int l = 0; l < 4; ++l)
        {
            high[l] = Numeric(m_Curve.GetMaxCurve(), t[l]);
            low[l] = m_Curve.UsesMinCurve() ? Numeric(m_Curve.GetMinCurve(), t[l]) : high[l];
        }
    }
    else if (m_Twice)
    {
        m_Forms.max.EvaluateDoubleIntegrated(t, high);
        m_Forms.min.EvaluateDoubleIntegrated(t, low);
    }
    else
    {
        m_Forms.max.EvaluateIntegrated(t, high);
        m_Forms.min.EvaluateIntegrated(t, low);
    }
    for (int l = 0; l < 4; ++l)
        out[l] = low[l] + r[l] * (high[l] - low[l]);
}

float AxisIntegral::Numeric(const ParticleAnimationCurve* curve, float t) const
{
    constexpr float kStepsPerUnit = 64.0f;
    // The negated comparison also catches a NaN age, which must not reach the integer cast below.
    if (curve == nullptr || !(t > 0.0f))
        return 0.0f;
    // Age 0.5 takes 32 steps of 1/64 and age 0.01 a single step of 0.01. Past age 1 the count
    // stays at 64 and the steps widen instead.
    const int32_t steps = std::max(1, int32_t(std::ceil(std::min(t, 1.0f) * kStepsPerUnit)));
    const float h = t / float(steps);
    float integral = 0.0f, doubleIntegral = 0.0f;
    float previous = curve->EvaluateWithoutCache(0.0f) * m_Curve.scalar;
    for (int32_t k = 1; k <= steps; ++k)
    {
        const float current = curve->EvaluateWithoutCache(h * float(k)) * m_Curve.scalar;
        const float next = integral + (previous + current) * 0.5f * h;
        // Uses the integral at both ends of the step, so it has to come before integral is
        // overwritten.
        doubleIntegral += (integral + next) * 0.5f * h;
        integral = next;
        previous = current;
    }
    return m_Twice ? doubleIntegral : integral;
}
