#pragma once
// ColorBySpeedModule: tints the colour each particle is drawn with by a
// MinMaxGradient over its speed, range.x mapped to gradient time 0 and
// range.y to 1. It multiplies the renderer's colour buffer after the colour
// over lifetime; the stored colours never change.
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
struct ParticleExportRecord;

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() { Reset(); }

    // Disabled, the default gradient, range (0, 1).
    void Reset();
    // x lowered until the range spans at least 0.001; a range no remap can
    // use becomes (0, 1).
    void CheckConsistency();
    // As ColorModule::Update, by speed.
    void Update(const ParticleStorage& particles, ColorRGBA32* colors);
    ColorRGBA32 EvaluateParticle(const ParticleExportRecord& record, ColorRGBA32& color);

    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxGradient gradient;
    Vector2f range;
};
