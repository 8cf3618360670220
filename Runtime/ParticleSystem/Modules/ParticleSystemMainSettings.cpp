/*
 * Holds the defaults, the range checks and the serialization of a particle system's main settings.
 * Transfer reads older versions by converting their fields to the present form as it goes, so the
 * order of its calls follows the stored layout and must not change. It does not check ranges
 * itself; CheckConsistency does that as a separate call.
 */
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
    // A non-finite value takes the default, then the range applies.
    float FiniteWithin(float value, float fallback, float low, float high)
    {
        // Infinity takes the default too, not the nearer limit: an infinite simulation speed
        // becomes 1, while 500 becomes 100.
        return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
    }
}

ParticleSystemMainSettings::ParticleSystemMainSettings()
{
    Reset();
}

void ParticleSystemMainSettings::Reset()
{
    startDelay.Reset(MinMaxCurve::ModeConstant, 0.0f);
    lengthInSec = 5.0f;
    simulationSpeed = 1.0f;
    randomSeed = 0;
    autoRandomSeed = true;
    looping = true;
    prewarm = false;
    playOnAwake = true;
    moveWithTransform = kParticleSimulationLocal;
    scalingMode = 1;
}

void ParticleSystemMainSettings::CheckConsistency()
{
    lengthInSec = FiniteWithin(lengthInSec, 5.0f, 0.1f, 100000.0f);
    // An upper limit of INFINITY leaves finite delays unbounded above. The forms are rebuilt next
    // because the scalar may just have changed.
    startDelay.scalar = FiniteWithin(startDelay.scalar, 0.0f, 0.0f, INFINITY);
    startDelay.twoSegmentFormsValid = startDelay.BuildTwoSegmentForms() ? 1 : 0;
    simulationSpeed = FiniteWithin(simulationSpeed, 1.0f, 0.0f, 100.0f);
    // Prewarm holds only for looping systems, and a prewarmed system has no start delay, so a
    // delay set alongside it is discarded.
    if (!looping)
        prewarm = false;
    else if (prewarm)
        startDelay.Reset(MinMaxCurve::ModeConstant, 0.0f);
}

template<class TransferFunction>
void ParticleSystemMainSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(lengthInSec, "lengthInSec");
    transfer.Transfer(simulationSpeed, "simulationSpeed");
    transfer.Transfer(looping, "looping");
    transfer.Transfer(prewarm, "prewarm");
    transfer.Transfer(playOnAwake, "playOnAwake");
    transfer.Transfer(autoRandomSeed, "autoRandomSeed");
    transfer.Align();

    // Systems of version 1 kept the delay as a plain number.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        float delay = 0.0f;
        transfer.Transfer(delay, "startDelay");
        startDelay.Reset(MinMaxCurve::ModeConstant, delay);
    }
    else
        transfer.Transfer(startDelay, "startDelay");
    transfer.Align();

    // Up to version 4 a bool: true was local space, false world space.
    if (transfer.IsVersionSmallerOrEqual(4))
    {
        // Starts from the current setting, so a value that the transfer leaves alone keeps its
        // meaning.
        bool local = moveWithTransform == kParticleSimulationLocal;
        transfer.Transfer(local, "moveWithTransform");
        moveWithTransform = local ? kParticleSimulationLocal : kParticleSimulationWorld;
    }
    else
        transfer.Transfer(moveWithTransform, "moveWithTransform");
    transfer.Align();

    transfer.Transfer(moveWithCustomTransform, "moveWithCustomTransform");
    if (transfer.IsVersionSmallerOrEqual(1))
        scalingMode = 2;
    else
        transfer.Transfer(scalingMode, "scalingMode");

    // Up to version 3 a seed of 0 meant a new seed every time.
    if (transfer.IsVersionSmallerOrEqual(3))
    {
        int32_t seed = 0;
        transfer.Transfer(seed, "randomSeed");
        randomSeed = seed;
        // Replaces the flag transferred further up, so this has to come after it: an old seed of 0
        // turns automatic seeding on, and 7 turns it off and stays the fixed seed.
        autoRandomSeed = seed == 0;
    }
    else
        transfer.Transfer(randomSeed, "randomSeed");
}

INSTANTIATE_TEMPLATE_TRANSFER(ParticleSystemMainSettings)
