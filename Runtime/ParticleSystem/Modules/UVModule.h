#pragma once
// UVModule: the texture sheet animation. For every particle it computes
// its position in a sheet of tilesX × tilesY frames numbered row by row, a
// float in [0, 1) from which the renderer picks the frame: through the
// whole sheet or one row, from a start frame, cycles times over the life.
#include <cstdint>
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;

class UVModule : public ParticleSystemModule
{
public:
    enum { kMaxTiles = 4095 };

    UVModule() { Reset(); }

    // Disabled, one tile, the ramp to 0.9999 over the life, start frame 0,
    // one cycle, a random row, every texture-coordinate channel.
    void Reset();
    // The load repairs: animation type 0..1, tile counts 1..4095 (what the
    // renderer's sheet fields hold), whole cycles of at least 1 (saturating),
    // the row within the sheet, both scalars within 0..0.9999, the flips
    // within 0..1.
    void CheckConsistency();
    // One sheet position per particle, in groups of four (the buffer padded
    // to whole groups).
    void Update(const ParticleStorage& particles, float* positions);

    static const char* GetTypeString() { return "UVModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve frameOverTime;
    MinMaxCurve startFrame;
    int32_t tilesX;
    int32_t tilesY;
    int32_t animationType;
    int32_t rowIndex;
    float cycles;
    bool randomRow;
    int32_t uvChannelMask;
    float flipU;
    float flipV;

private:
    void UpdateWholeSheet(const ParticleStorage& particles, float* positions);
    void UpdateSingleRow(const ParticleStorage& particles, float* positions);
};
