#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"

#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/AnimationCurveSerialization.h"

namespace
{
    float FirstKeyValue(const AnimationCurve& curve)
    {
        return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
    }
}

// The curves a mode uses go through the real (created) curve; the others
// are written as the default curve and read into a temporary that is
// dropped. The remapper only makes sure the used curves exist.
template<class TransferFunction>
void MinMaxCurve::TransferCurve(TransferFunction& transfer, bool used, ParticleAnimationCurve& (MinMaxCurve::*curve)(), const char* name)
{
    if (used)
    {
        AnimationCurve& real = (this->*curve)();
        transfer.Transfer(real, name);
        return;
    }
    if constexpr (TransferFunction::kIsRemapping)
        return;
    AnimationCurve stand;
    SetDefaultStoredCurve(stand);
    transfer.Transfer(stand, name);
}

// Data of version 1 kept the constants of mode 3 as the first keys of the
// two curves, scaled by scalar.
template<class TransferFunction>
void MinMaxCurve::TransferOldConstants(TransferFunction& transfer)
{
    AnimationCurve oldMin;
    transfer.Transfer(oldMin, "minCurve");
    minScalar = FirstKeyValue(oldMin) * scalar;
    AnimationCurve oldMax;
    transfer.Transfer(oldMax, "maxCurve");
    scalar = FirstKeyValue(oldMax) * scalar;
}

template<class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(minScalar, "minScalar");
    if constexpr (TransferFunction::kIsReading)
    {
        if (transfer.IsVersionSmallerOrEqual(1) && minMaxState == ModeRandomBetweenConstants)
            TransferOldConstants(transfer);
    }
    TransferCurve(transfer, UsesMaxCurve(), &MinMaxCurve::GetOrCreateMaxCurve, "maxCurve");
    TransferCurve(transfer, UsesMinCurve(), &MinMaxCurve::GetOrCreateMinCurve, "minCurve");
    if constexpr (TransferFunction::kIsReading)
        twoSegmentFormsValid = BuildTwoSegmentForms() ? 1 : 0;
}

INSTANTIATE_TEMPLATE_TRANSFER(MinMaxCurve)
