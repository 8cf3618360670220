#pragma once
// InitialModule: the start values of new particles (lifetime, speed, colour,
// size, rotation), gravity on living particles, and the particle limit. It
// is always enabled: the system runs it whatever the flag says, and every
// transfer sets the flag before storing it.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemMainSettings;
struct PlaybackState;

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();

    // Enabled; lifetime 5, speed 5, white, size 1, rotation 0, gravity 0,
    // limit 1000, no 3D size or rotation, the emission overrides restored.
    // The generator and inheritVelocity are left alone.
    void Reset();
    // Lifetime 0.05..100000, speed and gravity ±100000, sizes 0..100000,
    // limit at least 0, rotation direction 0..1.
    void CheckConsistency();
    void Seed(uint32_t randomSeed) { random.SetSeed(randomSeed); }

    // Start values for particles [first, Count()) emitted at system time
    // time; emitFrame's translation is the start position, its z axis the
    // start direction. Writes whole groups of four.
    void Start(const ParticleSystemMainSettings& settings, ParticleStorage& particles, const Matrix4x4f& emitFrame, size_t first, float time);
    // Gravity over [first, end) for step seconds and the animated velocity
    // cleared, and the angular velocity with clearAngularVelocity (while a
    // rotation module drives it); the cycle time comes from the run state.
    void Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& particles, size_t first, size_t end, float step,
        bool clearAngularVelocity);
    // The start speed factor for the particle of that seed at normalised
    // time t (from the seed alone, not from the generator).
    float StartSpeedFor(uint32_t seed, float t);

    static const char* GetTypeString() { return "InitialModule"; }
    // Version 3; the safe reader upgrades versions 1 and 2.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startSizeY;
    MinMaxCurve startSizeZ;
    MinMaxCurve startRotationX;
    MinMaxCurve startRotationY;
    MinMaxCurve startRotation;
    MinMaxCurve gravityModifier;
    float randomizeRotationDirection = 0.0f;
    // Read from version-1 data only; the system turns it into the inherit
    // velocity module's setting.
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    bool size3D = false;
    bool rotation3D = false;
    // Every lane seeded with 0, without the lanes' offsets.
    Rand4 random = Rand4WithEveryLaneSeeded(0);
    ColorRGBA32 startColorTint = ColorRGBA32(255, 255, 255, 255);
    Vector3f startSizeMultiplier = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f startRotationOffset;
    Vector3f startAxisOfRotation;
};

// The gravity the modifier scales: zero when its scalar is 0, else the 3D
// physics gravity, or (0, −9.81, 0) without physics (warned once).
Vector3f GetGravityForParticles(const InitialModule& initial);
