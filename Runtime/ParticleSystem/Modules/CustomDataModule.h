#pragma once
// CustomDataModule: fills the particles' two custom-data streams every
// update for shaders (through the renderer's vertex streams) and scripts.
// Each stream is off, a vector of one to four curves over the normalized
// age, or a colour of a MinMaxGradient over the normalized age.
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;

class CustomDataModule : public ParticleSystemModule
{
public:
    enum Mode : int32_t
    {
        kModeDisabled = 0,
        kModeVector = 1,
        kModeColor = 2
    };
    enum { kStreamCount = 2, kComponentCount = 4 };

    CustomDataModule() { Reset(); }

    // Disabled, both streams off with four components of constant 0 and a
    // white colour.
    void Reset();
    // Component counts within 1..4.
    void CheckConsistency();
    // Vector streams for particles [first, end), the components below the
    // count; colour streams for every particle, however few are new. A
    // stream whose arrays the particles lack is skipped.
    void Update(ParticleStorage& particles, size_t first, size_t end);
    // Whether stream k needs the particles' custom-data arrays.
    bool UsesStream(int32_t k) const { return m_Enabled && modes[k] != kModeDisabled; }

    static const char* GetTypeString() { return "CustomDataModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t modes[kStreamCount];
    int32_t vectorComponentCounts[kStreamCount];
    MinMaxCurve vectors[kStreamCount][kComponentCount];
    MinMaxGradient colors[kStreamCount];

private:
    void UpdateVector(ParticleStorage& particles, int32_t k, size_t first, size_t end);
    void UpdateColor(ParticleStorage& particles, int32_t k);
};
