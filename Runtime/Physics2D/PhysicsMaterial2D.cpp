/*
 * Stores two surface values and keeps them within range on each path by which they arrive: Reset
 * sets the defaults, and both CheckConsistency and AwakeAfterLoad clamp whatever was edited or
 * loaded.
 */
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Physics2D/Physics2DConstants.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
const float kDefaultFriction2D = 0.4f;
const float kDefaultBounciness2D = 0.0f;
const float kMaterial2DMaximum = 100000.0f;
}

// Zeros here are not the defaults; those come from Reset.
PhysicsMaterial2D::PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , friction(0.0f)
    , bounciness(0.0f)
{
}

const TypeRecord* PhysicsMaterial2D::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* PhysicsMaterial2D::GetStaticTypeRecord()
{
    return &TypeRecords::PhysicsMaterial2D;
}

void PhysicsMaterial2D::Reset()
{
    NamedObject::Reset();
    friction = kDefaultFriction2D;
    bounciness = kDefaultBounciness2D;
}

void PhysicsMaterial2D::CheckConsistency()
{
    NamedObject::CheckConsistency();
    // A friction of -1 becomes 0, 200000 becomes 100000, and NaN becomes 0.4.
    friction = ClampFinite2D(friction, 0.0f, kMaterial2DMaximum, kDefaultFriction2D);
    bounciness = ClampFinite2D(bounciness, 0.0f, kMaterial2DMaximum, kDefaultBounciness2D);
}

void PhysicsMaterial2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    CheckConsistency();
}

template<class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored data, with the base class's fields
    // first.
    NamedObject::Transfer(transfer);
    transfer.Transfer(friction, "friction");
    transfer.Transfer(bounciness, "bounciness");
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)

void RegisterPhysicsMaterial2DClass()
{
    SetClassFactory(TypeRecords::PhysicsMaterial2D, &ObjectFactoryOf<PhysicsMaterial2D>, sizeof(PhysicsMaterial2D));
}
