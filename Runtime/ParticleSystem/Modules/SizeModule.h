#pragma once
// SizeModule: scales each particle's drawn size by curves over its
// normalized age; the three axes can have their own curves. Applied to the
// renderer's working copies of the sizes, never to the stored sizes.
#include <cstdint>
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
struct ParticleExportRecord;

class SizeModule : public ParticleSystemModule
{
public:
    // Disabled, the defaults of Reset.
    SizeModule() { Reset(); }

    // The three curves the ramp from 0 to 1: particles grow from nothing to
    // full size over their life; one curve for all axes.
    void Reset();

    // Multiplies the sizes in place, four particles a group: the x sizes
    // alone unless the particles carry 3D sizes. Each buffer holds the
    // particle count rounded up to four.
    void Update(const ParticleStorage& particles, float* sizeX, float* sizeY, float* sizeZ);
    // The same for one particle record: one size, or three with is3D.
    void EvaluateParticle(const ParticleExportRecord& record, bool is3D, float* sizes);

    static const char* GetTypeString() { return "SizeModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve curve;
    MinMaxCurve y;
    MinMaxCurve z;
    bool separateAxes = false;
};
