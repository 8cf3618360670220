/*
 * Spawns particles in an ellipsoid, or in its outer shell, along the emitter's move of the current
 * frame. InitNewParticles draws energy, position, velocity, rotation and size from one shared
 * random generator in a fixed order, so adding or moving a draw changes the particles that follow.
 * The remaining methods reset and serialize the two shape fields and register the class with its
 * reseeding hooks.
 */
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRandom.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
    constexpr float kEmitterTwoPi = 6.28318530717959f;
    constexpr float kTangentThreshold = 1e-5f;


    // A unit-sphere direction from cos θ = 1 − 2a and φ = (1 − b)·2π.
    Vector3f SphereDirection(float a, float b)
    {
        // A uniform cos θ spreads directions evenly over the sphere's area: a = 0 gives +z, 0.5
        // the equator, 1 gives -z.
        const float cosTheta = 1.0f - 2.0f * a;
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = (1.0f - b) * kEmitterTwoPi;
        return Vector3f(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    }

    Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
}

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : ParticleEmitter(label, mode)
{
}

EllipsoidParticleEmitter::~EllipsoidParticleEmitter() = default;

const TypeRecord* EllipsoidParticleEmitter::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* EllipsoidParticleEmitter::GetStaticTypeRecord() { return &TypeRecords::EllipsoidParticleEmitter; }

void EllipsoidParticleEmitter::InitializeClass()
{
    ReseedLegacyParticleRandomOnSceneLoad(kLegacyShapeRandom, true);
}

void EllipsoidParticleEmitter::CleanupClass()
{
    ReseedLegacyParticleRandomOnSceneLoad(kLegacyShapeRandom, false);
}

void EllipsoidParticleEmitter::Reset()
{
    ParticleEmitter::Reset();
    // Unit radii, and with the range of 0 below the ellipsoid is filled to its centre.
    m_Ellipsoid = Vector3f(1.0f, 1.0f, 1.0f);
    m_MinEmitterRange = 0.0f;
}

// Fills the entries from firstIndex to the end; the array must already have its new size, and
// earlier particles stay untouched.
void EllipsoidParticleEmitter::InitNewParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity, const Matrix3x3f& rotation, size_t firstIndex)
{
    Rand& random = GetLegacyParticleRandom(kLegacyShapeRandom);
    const float dt = m_FrameDeltaTime;
    const Vector3f emitterMove = m_EmitterPosition - m_PreviousEmitterPosition;
    for (size_t i = firstIndex; i < particles.size(); ++i)
    {
        LegacyParticle& p = particles[i];
        const float r1 = LegacyRandom01(random);
        // The draw runs backwards: r1 = 1 gives minEnergy, 0 gives maxEnergy.
        p.startEnergy = std::clamp(minEnergy * r1 + maxEnergy * (1.0f - r1), 0.0f, kLegacyMaxEnergy);
        p.energy = p.startEnergy + dt + 0.001f;

        const float r2 = LegacyRandom01(random);
        const float r3 = LegacyRandom01(random);
        // Two independent draws: r3 picks a point on the emitter's move, r2 how much of the frame
        // the particle has already travelled.
        p.position = m_PreviousEmitterPosition + baseVelocity * (1.0f - r2) * dt + emitterMove * r3;

        const float r4 = LegacyRandom01(random);
        const float r5 = LegacyRandom01(random);
        const float r6 = LegacyRandom01(random);
        // The cube root spreads points evenly by volume. A range of 0.5 gives factors from
        // cbrt(0.5) = 0.794 to 1; a range of 0 reaches the centre.
        const float shell = std::cbrt(m_MinEmitterRange * r6 + 1.0f - r6);
        // q stays unrotated because the tangent velocities below are built from it and rotated
        // afterwards.
        const Vector3f q = Scale(SphereDirection(r4, r5), m_Ellipsoid) * shell;
        p.position = p.position + rotation.MultiplyVector3(q);

        const float r7 = LegacyRandom01(random);
        const float r8 = LegacyRandom01(random);
        const float r9 = LegacyRandom01(random);
        const Vector3f spread = Scale(SphereDirection(r7, r8) * std::cbrt(r9), rndVelocity);
        p.velocity = baseVelocity + rotation.MultiplyVector3(spread);

        // Draws a number only with rndRotation set, so the flag shifts the draws that come after.
        p.rotation = rndRotation ? (1.0f - LegacyRandom01(random)) * kEmitterTwoPi : 0.0f;
        const float r10 = LegacyRandom01(random);
        // A speed of 90 with a random part of 30 gives 60 to 120 degrees, then converted to
        // radians.
        p.angularVelocity = (angularVelocity + rndAngularVelocity * (1.0f - 2.0f * r10)) * (3.14159265358979f / 180.0f);

        const float xz = std::sqrt(q.x * q.x + q.z * q.z);
        // Dividing by xz gives the direction unit length. Near the y axis xz approaches 0 and the
        // division would blow up, so the term is dropped.
        if (xz > kTangentThreshold)
            p.velocity = p.velocity + rotation.MultiplyVector3(Vector3f(q.z, 0.0f, -q.x) * (tangentVelocity.x / xz));
        const float xy = std::sqrt(q.x * q.x + q.y * q.y);
        if (xy > kTangentThreshold)
            p.velocity = p.velocity + rotation.MultiplyVector3(Vector3f(q.x, 0.0f, -q.y) * (tangentVelocity.y / xy));
        const float length = Magnitude(q);
        if (length > kTangentThreshold)
            p.velocity = p.velocity + rotation.MultiplyVector3(q * (tangentVelocity.z / length));

        p.color = ColorRGBA32(255, 255, 255, 255);
        const float r11 = LegacyRandom01(random);
        p.size = minSize * r11 + maxSize * (1.0f - r11);
        // Adds the start position alone; the particle's size is not counted.
        GetInfoForUpdate().Encapsulate(p.position);
    }
}

template<class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    // Base fields, alignment, then the own two: this order is part of the serialized layout.
    ParticleEmitter::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid");
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}

IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter)

void RegisterEllipsoidParticleEmitterClass()
{
    SetClassFactory(TypeRecords::EllipsoidParticleEmitter, &ObjectFactoryOf<EllipsoidParticleEmitter>, sizeof(EllipsoidParticleEmitter));
    SetClassHooks(TypeRecords::EllipsoidParticleEmitter, &EllipsoidParticleEmitter::InitializeClass, nullptr, &EllipsoidParticleEmitter::CleanupClass);
}
