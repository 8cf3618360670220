/*
 * Computes where each particle stands in its texture sheet as a fraction from 0 up to but not
 * including 1. Update chooses between the whole sheet and a single row; both paths add the start
 * frame to the cycled frame over time and keep the fractional part. Particles are handled in
 * groups of four, so the output must be padded to a multiple of four. CheckConsistency has to run
 * on loaded values first, as the row arithmetic divides by the tile counts.
 */
#include "Runtime/ParticleSystem/Modules/UVModule.h"

#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/ParticleRenderLanes.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Just below 1, so that a particle at the end of its life stays on the last frame; a full 1
    // would wrap to the first.
    constexpr float kLastSheetTime = 0.9999f;
    // Per particle: the start frame, the frame over time and the row.
    constexpr uint32_t kStartFrameRandomOffset = 0x56B3DBB0u;
    constexpr uint32_t kFrameRandomOffset = 0x13740583u;
    constexpr uint32_t kRowRandomOffset = 0xAF502044u;

    // In [0, 1): a tiny negative x, whose x − floor(x) rounds up to 1, gives 0.
    float SheetFraction(float x)
    {
        const float f = x - std::floor(x);
        return f < 1.0f ? f : 0.0f;
    }

    void ClampSheetScalar(MinMaxCurve& curve)
    {
        // The negated test also turns NaN into 0.
        if (!(curve.scalar >= 0.0f))
            curve.scalar = 0.0f;
        curve.scalar = std::min(curve.scalar, kLastSheetTime);
        // The two-segment forms are built from the scalar, so they are rebuilt after it may have
        // changed, and the flag records whether that worked.
        curve.twoSegmentFormsValid = curve.BuildTwoSegmentForms() ? 1 : 0;
    }

    // The curve's four values at t; the random values are drawn only for
    // the modes that read them.
    void EvaluateSheetCurve4(MinMaxCurve& curve, const ParticleStorage& p, size_t group, uint32_t randomOffset, const float t[4], float out[4])
    {
        if (curve.minMaxState == MinMaxCurve::ModeConstant)
        {
            std::fill_n(out, 4, curve.scalar);
            return;
        }
        float r[4] = {};
        if (curve.minMaxState == MinMaxCurve::ModeRandomBetweenCurves || curve.minMaxState == MinMaxCurve::ModeRandomBetweenConstants)
            Randoms4(p, group, randomOffset, r);
        curve.Evaluate4(t, r, out);
    }

    // Fills the groups' positions with one value.
    void FillSheetPositions(const ParticleStorage& p, float* positions, float value)
    {
        // The last group is written whole: five particles set eight floats.
        for (size_t g = 0, count = p.Count(); g < count; g += 4)
            std::fill_n(positions + g, 4, value);
    }
}

void UVModule::Reset()
{
    m_Enabled = false;
    frameOverTime.Reset(MinMaxCurve::ModeCurve, kLastSheetTime);
    startFrame.Reset(MinMaxCurve::ModeConstant, 0.0f);
    tilesX = tilesY = 1;
    animationType = 0;
    rowIndex = 0;
    cycles = 1.0f;
    randomRow = true;
    uvChannelMask = -1;
    flipU = flipV = 0.0f;
}

void UVModule::CheckConsistency()
{
    animationType = std::clamp(animationType, 0, 1);
    tilesX = std::clamp(tilesX, 1, int32_t(kMaxTiles));
    tilesY = std::clamp(tilesY, 1, int32_t(kMaxTiles));
    // Truncated toward zero, saturating at what an int holds; NaN gives 1.
    const float whole = std::isnan(cycles) ? 1.0f : std::trunc(std::clamp(cycles, float(INT32_MIN), 2147483520.0f));
    // 2.7 becomes 2 and -1 becomes 1. The upper bound is the largest float below 2^31, so the
    // conversion to int32_t cannot overflow.
    cycles = float(std::max(int32_t(whole), 1));
    // Needs the repaired tilesY: with at least one row the upper limit is never below 0, which
    // std::clamp requires.
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    ClampSheetScalar(frameOverTime);
    ClampSheetScalar(startFrame);
    // std::clamp would pass NaN through, so it is caught first.
    flipU = std::isnan(flipU) ? 0.0f : std::clamp(flipU, 0.0f, 1.0f);
    flipV = std::isnan(flipV) ? 0.0f : std::clamp(flipV, 0.0f, 1.0f);
}

void UVModule::Update(const ParticleStorage& particles, float* positions)
{
    // Any type other than 1 plays the whole sheet.
    if (animationType == 1)
        UpdateSingleRow(particles, positions);
    else
        UpdateWholeSheet(particles, positions);
}

void UVModule::UpdateWholeSheet(const ParticleStorage& p, float* positions)
{
    // With two constants neither age nor random values matter, so one value serves every particle.
    if (frameOverTime.minMaxState == MinMaxCurve::ModeConstant && startFrame.minMaxState == MinMaxCurve::ModeConstant)
    {
        FillSheetPositions(p, positions, SheetFraction(startFrame.scalar + cycles * frameOverTime.scalar));
        return;
    }
    float t[4], start[4], frame[4];
    const float zero[4] = {};
    for (size_t g = 0, count = p.Count(); g < count; g += 4)
    {
        AgeTimes4(p, g, t);
        // The start frame is read at time 0, not at the particle's age, so it stays fixed over the
        // life.
        EvaluateSheetCurve4(startFrame, p, g, kStartFrameRandomOffset, zero, start);
        EvaluateSheetCurve4(frameOverTime, p, g, kFrameRandomOffset, t, frame);
        for (int k = 0; k < 4; ++k)
            positions[g + k] = SheetFraction(start[k] + cycles * frame[k]);
    }
}

void UVModule::UpdateSingleRow(const ParticleStorage& p, float* positions)
{
    // The share of the sheet one row takes: 2 × 4 tiles give 2 / 8 = 0.25, and row 2 then starts
    // at 0.5.
    const float rowSpan = float(tilesX) / (float(tilesX) * float(tilesY));
    const float rows = float(tilesY);
    const float fixedRowStart = std::floor(rows * (float(rowIndex) * rowSpan)) * rowSpan;
    // Maps the wrapped animation time into the row: from a start of 0.5 with span 0.25, a time of
    // 1.5 gives 0.625. Cycles thus repeat within the row.
    const auto inRow = [rowSpan](float rowStart, float a) { return rowStart + ((rowStart + rowSpan) - rowStart) * SheetFraction(a); };
    if (!randomRow && frameOverTime.minMaxState == MinMaxCurve::ModeConstant && startFrame.minMaxState == MinMaxCurve::ModeConstant)
    {
        FillSheetPositions(p, positions, inRow(fixedRowStart, startFrame.scalar + cycles * frameOverTime.scalar));
        return;
    }
    float t[4], rr[4], start[4], frame[4];
    const float zero[4] = {};
    for (size_t g = 0, count = p.Count(); g < count; g += 4)
    {
        AgeTimes4(p, g, t);
        // The row is not stored: the same seed and offset give the same value at any age, so a
        // particle keeps its row. rr is left unset, and unread, when the row is fixed.
        if (randomRow)
            Randoms4(p, g, kRowRandomOffset, rr);
        EvaluateSheetCurve4(startFrame, p, g, kStartFrameRandomOffset, zero, start);
        EvaluateSheetCurve4(frameOverTime, p, g, kFrameRandomOffset, t, frame);
        for (int k = 0; k < 4; ++k)
        {
            // A random value of exactly 1 would name the row past the last.
            const float rowStart = randomRow ? std::min(std::floor(rows * rr[k]), rows - 1.0f) * rowSpan : fixedRowStart;
            positions[g + k] = inRow(rowStart, start[k] + cycles * frame[k]);
        }
    }
}

// Names and order are the stored form. The one-byte randomRow comes last, and Align then pads the
// stream for what follows.
template<class TransferFunction>
void UVModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(frameOverTime, "frameOverTime");
    transfer.Transfer(startFrame, "startFrame");
    transfer.Transfer(tilesX, "tilesX");
    transfer.Transfer(tilesY, "tilesY");
    transfer.Transfer(animationType, "animationType");
    transfer.Transfer(rowIndex, "rowIndex");
    transfer.Transfer(cycles, "cycles");
    transfer.Transfer(uvChannelMask, "uvChannelMask");
    transfer.Transfer(flipU, "flipU");
    transfer.Transfer(flipV, "flipV");
    transfer.Transfer(randomRow, "randomRow");
    transfer.Align();
}

INSTANTIATE_TEMPLATE_TRANSFER(UVModule)
