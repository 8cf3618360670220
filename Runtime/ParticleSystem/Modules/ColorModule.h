#pragma once
// ColorModule: tints the colour each particle is drawn with by a
// MinMaxGradient over its normalized age. It multiplies the renderer's
// colour buffer; the particles' stored colours never change.
#include "Runtime/Core/Math/Color.h"
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
struct ParticleExportRecord;

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() { Reset(); }

    // Disabled, the default gradient (white throughout).
    void Reset();
    // colors[i] ×= the module colour of particle i, for the particles in
    // groups of four (the buffer padded to whole groups).
    void Update(const ParticleStorage& particles, ColorRGBA32* colors);
    // One particle record: color ×= the module colour, rounded down;
    // returns the module colour.
    ColorRGBA32 EvaluateParticle(const ParticleExportRecord& record, ColorRGBA32& color);

    static const char* GetTypeString() { return "ColorModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxGradient gradient;
};
