#pragma once
// LightsModule: real-time lights on a share of the particles, every one a
// copy of a template light's settings placed at its particle. The module
// chooses the lit particles at birth, by chance or every 1/ratio-th one.
// Building the lights from the template and handing them to the light
// culling come with the lighting side of the particle system.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Objects/BaseClasses/ReferencedClass.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;

class LightsModule : public ParticleSystemModule
{
public:
    LightsModule() { Reset(); }

    // Disabled, no particle lit, at random, colour, size and alpha taken
    // from the particle, both curves 1, at most 20 lights, the accumulator
    // 0; the template and the generator stay.
    void Reset();
    // The load repairs: ratio within 0..1, the curves' scalars at least 0,
    // maxLights at least 0.
    void CheckConsistency();
    // The generator from the seed and the accumulator 0.
    void Seed(uint32_t randomSeed);
    // Sets or clears the light bit of particles [first, count): the first
    // newCount are chosen, the rest cleared.
    void StartNewParticles(ParticleStorage& particles, size_t first, size_t newCount);

    static const char* GetTypeString() { return "LightsModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float ratio;
    bool randomDistribution;
    PPtr<ReferencedClass<TypeRecords::Light> > light;
    bool color;      // the light's colour from the particle's
    bool range;      // the particle's size scales the range
    bool intensity;  // the particle's alpha scales the intensity
    MinMaxCurve rangeCurve;
    MinMaxCurve intensityCurve;
    int32_t maxLights;
    // Seeded with 0.
    Rand random;
    float ratioAccumulator = 0.0f;
};
