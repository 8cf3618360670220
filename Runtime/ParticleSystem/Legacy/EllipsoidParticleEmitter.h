#pragma once
// EllipsoidParticleEmitter (class ID 15): particles are born inside an
// ellipsoid shell between m_MinEmitterRange (as a share of the radii) and
// the ellipsoid's surface. Each particle takes 11 draws of the shape
// generator (12 with rndRotation), always in the same order.
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"

class EllipsoidParticleEmitter : public ParticleEmitter
{
public:
    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~EllipsoidParticleEmitter() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE()

    static void InitializeClass();
    static void CleanupClass();

    Vector3f m_Ellipsoid;
    float m_MinEmitterRange;

protected:
    void InitNewParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity, const Matrix3x3f& rotation, size_t firstIndex) override;
};

void RegisterParticleEmitterClass();
void RegisterEllipsoidParticleEmitterClass();
