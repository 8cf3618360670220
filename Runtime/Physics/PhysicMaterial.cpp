/*
 * Keeps a material object and its counterpart in the physics library in step. AwakeAfterLoad
 * creates the counterpart if there is none and pushes the current values into it, and also into
 * the shared default material when this object is the manager's default. The two functions over
 * all materials drop the counterparts and build them again while the objects themselves live on.
 */
#include "Runtime/Physics/PhysicMaterial.h"

#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

static float ClampedBounciness(float bounciness)
{
    // The clamp applies to what the library receives: a stored 1.5 reaches it as 1 and stays 1.5
    // in the object.
    return std::clamp(bounciness, 0.0f, 1.0f);
}

PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_LibraryMaterial(nullptr)
{
    SetDefaults();
}

const TypeRecord* PhysicMaterial::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* PhysicMaterial::GetStaticTypeRecord()
{
    return &TypeRecords::PhysicMaterial;
}

void PhysicMaterial::Reset()
{
    NamedObject::Reset();
    SetDefaults();
}

void PhysicMaterial::SetDefaults()
{
    dynamicFriction = 0.6f;
    staticFriction = 0.6f;
    bounciness = 0.0f;
    frictionCombine = 0;
    bounceCombine = 0;
}

void PhysicMaterial::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    PhysicsLib::Physics* physics = GetPhysicsSDK();
    // A later awake keeps the existing library material and only refreshes its values.
    if (m_LibraryMaterial == nullptr && physics != nullptr)
    {
        m_LibraryMaterial = physics->createMaterial(staticFriction, dynamicFriction, ClampedBounciness(bounciness));
        if (m_LibraryMaterial == nullptr)
            ErrorString("Could not create Material. Maybe you have too many materials in your scene. Only 65535 are allowed.", GetInstanceID());
    }
    // Creation passes three values; the combine modes arrive through this call. If creation
    // failed, it returns without doing anything.
    ApplyTo(nullptr);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->IsDefaultMaterial(*this))
        ApplyTo(GetDefaultPhysicsMaterial());
}

void PhysicMaterial::CleanupBeforeDestroy()
{
    ReleaseLibraryMaterial();
    NamedObject::CleanupBeforeDestroy();
}

void PhysicMaterial::ReleaseLibraryMaterial()
{
    if (m_LibraryMaterial == nullptr)
        return;
    m_LibraryMaterial->release();
    // The null lets a repeated release do nothing and a later awake create a new material.
    m_LibraryMaterial = nullptr;
}

void PhysicMaterial::ApplyTo(PhysicsLib::Material* target) const
{
    // A null target means this object's own library material.
    PhysicsLib::Material* material = target != nullptr ? target : m_LibraryMaterial;
    if (material == nullptr)
        return;
    material->setDynamicFriction(dynamicFriction);
    material->setStaticFriction(staticFriction);
    material->setRestitution(ClampedBounciness(bounciness));
    material->setFrictionCombineMode(frictionCombine);
    material->setRestitutionCombineMode(bounceCombine);
}

template<class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(dynamicFriction, "dynamicFriction");
    transfer.Transfer(staticFriction, "staticFriction");
    transfer.Transfer(bounciness, "bounciness");
    transfer.Transfer(frictionCombine, "frictionCombine");
    transfer.Transfer(bounceCombine, "bounceCombine");
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

static void CollectPhysicMaterials(dynamic_array<Object*>& materials)
{
    Object::FindObjectsOfType(&TypeRecords::PhysicMaterial, materials, true);
}

// The objects keep their stored values, from which AwakeAllPhysicMaterials can rebuild the library
// side.
void ReleaseAllPhysicMaterials()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    CollectPhysicMaterials(materials);
    for (Object* material : materials)
        static_cast<PhysicMaterial*>(material)->ReleaseLibraryMaterial();
}

void AwakeAllPhysicMaterials()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    CollectPhysicMaterials(materials);
    for (Object* material : materials)
        material->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

void RegisterPhysicMaterialClass()
{
    SetClassFactory(TypeRecords::PhysicMaterial, &ObjectFactoryOf<PhysicMaterial>, sizeof(PhysicMaterial));
}
