#pragma once
// SizeBySpeedModule: scales each particle's size by a curve of its speed,
// the speed range mapped to curve time 0..1; the three axes can have their
// own curves. Applied to working copies of the sizes when the renderer
// computes them.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    // Disabled, the defaults of Reset.
    SizeBySpeedModule();

    // The three curves the ramp from (0, 0) to (1, 1), range (0, 1), one
    // curve for all axes.
    void Reset();
    // A range that does not give a finite remap becomes (0, 1); otherwise x
    // is lowered until y − x is at least 0.001.
    void CheckConsistency();

    // Multiplies the sizes of the particles in place, four at a time: the x
    // sizes alone unless the particles carry 3D sizes. Each array holds the
    // particle count rounded up to four.
    void Update(const ParticleStorage& particles, float* sizeX, float* sizeY, float* sizeZ);
    // The same for one particle: one size, or three with size3D.
    void EvaluateSingle(const Vector3f& velocity, const Vector3f& animatedVelocity, uint32_t randomSeed, bool size3D, float* sizes);

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve curve;
    MinMaxCurve y;
    MinMaxCurve z;
    Vector2f range;
    bool separateAxes;

private:
    MinMaxCurve& AxisCurve(int32_t axis);
};
