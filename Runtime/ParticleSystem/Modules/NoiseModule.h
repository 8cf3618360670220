#pragma once
// NoiseModule: a turbulent extra velocity for every live particle, sampled
// from the curl noise field at its position (shifted per system and by a
// scroll that grows over time), optionally remapped, scaled by a strength
// over its life, and added to its animated velocity afresh every update.
// The particles are split into jobs of at most 500 nested in the update.
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemMainSettings;

class NoiseModule : public ParticleSystemModule
{
public:
    NoiseModule() { Reset(); }

    // Disabled, strength 1, frequency 0.5, damping, one octave (0.5, 2), 3D
    // noise, no scroll, the remap the line from −1 to 1, not remapped.
    void Reset();
    // Octaves 1..4, quality 0..2, frequency 0.0001..100000, the multiplier
    // and scale within 0..1 and 1..4, the curves' scalars within ±100000.
    void CheckConsistency();
    // Adds the noise to particles [first, end); perFrame advances the scroll
    // by the first lane's step (the regular update, not the emission step).
    // Every job started has finished on return.
    void Update(const ParticleSystemMainSettings& settings, ParticleStorage& particles, size_t first, size_t end, const float step[4], bool perFrame,
        float time);
    // The jobs of the particles [first, end): at most 500 particles each,
    // whole groups of four but for the last.
    static size_t JobSize(size_t count);

    static const char* GetTypeString() { return "NoiseModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve strength;
    MinMaxCurve strengthY;
    MinMaxCurve strengthZ;
    float frequency;
    bool separateAxes;
    bool damping;
    int32_t octaves;
    float octaveMultiplier;
    float octaveScale;
    int32_t quality;
    MinMaxCurve scrollSpeed;
    // The scroll so far; not stored, 0 after a load and a reseed.
    float scrollOffset;
    MinMaxCurve remap;
    MinMaxCurve remapY;
    MinMaxCurve remapZ;
    bool remapEnabled;
};
