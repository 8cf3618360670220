#pragma once
// ParticleSystemMainSettings: what governs a whole particle system rather
// than one module: the loop's length, looping and prewarm, playing on
// awake, the start delay, the simulation speed, the random seed and the
// simulation space with its scaling. Stored at the top level of the system,
// ahead of the modules; every read ends with CheckConsistency.
#include <cstdint>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"

class Transform;

enum ParticleSimulationSpace : int32_t
{
    kParticleSimulationLocal = 0,
    kParticleSimulationWorld = 1,
    kParticleSimulationCustom = 2
};

class ParticleSystemMainSettings
{
public:
    // The defaults of Reset; no custom transform.
    ParticleSystemMainSettings();

    // 5 s looping from constant delay 0 at speed 1, no prewarm, playing on
    // awake with a new seed, local space, local scaling.
    void Reset();
    // Length into [0.1, 100000], delay at least 0, speed into [0, 100] (a
    // non-finite value takes its default), prewarm only when looping, and
    // a looping prewarm starts without delay.
    void CheckConsistency();

    // The fields inside the particle system's own (version 5); the safe
    // reader upgrades the data of older system versions.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve startDelay;
    float lengthInSec;
    float simulationSpeed;
    int32_t randomSeed;
    bool autoRandomSeed;
    bool looping;
    bool prewarm;
    bool playOnAwake;
    int32_t moveWithTransform;
    int32_t scalingMode;
    PPtr<Transform> moveWithCustomTransform;
};
