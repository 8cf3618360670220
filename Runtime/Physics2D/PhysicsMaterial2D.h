#pragma once
// PhysicsMaterial2D (an asset): the friction and bounciness that colliders
// give their fixtures.
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class PhysicsMaterial2D : public NamedObject
{
public:
    PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Friction 0.4, bounciness 0.
    void Reset() override;
    // Both into [0, 100000]; a value that is not finite takes its reset value.
    void CheckConsistency() override;
    // A loaded material is repaired before a collider reads it (loading runs
    // no consistency pass).
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // After m_Name: friction, bounciness.
    DECLARE_OBJECT_SERIALIZE()

    float friction;
    float bounciness;
};

void RegisterPhysicsMaterial2DClass();
