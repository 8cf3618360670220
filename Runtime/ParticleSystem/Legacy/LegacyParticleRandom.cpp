/*
 * Keeps one generator per kind in an array, so the draws of one kind never shift the sequence of
 * another. ReseedLegacyParticleRandom returns a generator to its seed, and the scene load callback
 * reaches that same function through kReseeds.
 */
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRandom.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

namespace
{
    const uint32_t kSeeds[kLegacyRandomKindCount] = { 3, 5, 2 };
    Rand s_Generators[kLegacyRandomKindCount] = { Rand(3), Rand(5), Rand(2) };

    // The callback passes no argument, so the kind is fixed at compile time and each kind has a
    // plain function pointer of its own.
    template<LegacyParticleRandomKind Kind>
    void Reseed()
    {
        ReseedLegacyParticleRandom(Kind);
    }

    void (*const kReseeds[kLegacyRandomKindCount])() = { &Reseed<kLegacyShapeRandom>, &Reseed<kLegacyEmissionRandom>, &Reseed<kLegacyAnimatorRandom> };
}

Rand& GetLegacyParticleRandom(LegacyParticleRandomKind kind)
{
    return s_Generators[kind];
}

void ReseedLegacyParticleRandom(LegacyParticleRandomKind kind)
{
    s_Generators[kind].SetSeed(kSeeds[kind]);
}

float LegacyRandom01(Rand& random)
{
    // 23 bits fit a float's mantissa, so the cast is exact.
    return static_cast<float>(random.Get() & 0x7FFFFF) * 1.192093e-7f;
}

void ReseedLegacyParticleRandomOnSceneLoad(LegacyParticleRandomKind kind, bool reseed)
{
    if (reseed)
        GetGlobalCallbacks().didLoadScene.Register(kReseeds[kind]);
    else
        GetGlobalCallbacks().didLoadScene.Unregister(kReseeds[kind]);
}
