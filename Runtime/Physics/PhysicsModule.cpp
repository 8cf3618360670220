/*
 * Answers the small queries of the physics module interface and manages the life of its single
 * instance. The initialise function creates the instance if there is none and publishes it through
 * SetIPhysics, and the cleanup function withdraws and frees it; both work on one file-level
 * pointer. Registration only hands these functions to the module callback registry, so it
 * publishes nothing by itself.
 */
#include "Runtime/Physics/PhysicsModule.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include "Runtime/Physics/Controller/CharacterController.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Reports/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Physics/ScriptCollision.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

Vector3f PhysicsModule::GetGravity()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Callers still get a usable gravity, 9.81 downwards along Y, when there is no manager.
    return manager != nullptr ? manager->m_Gravity : Vector3f(0.0f, -9.81f, 0.0f);
}

void PhysicsModule::SetCapsuleHeight(Tarvo::Component& capsuleCollider, float height)
{
    if (capsuleCollider.IsDerivedFrom(&TypeRecords::CapsuleCollider))
        static_cast<CapsuleCollider&>(capsuleCollider).SetHeight(height);
}

ScriptingObjectPtr PhysicsModule::BuildScriptCollision(void* contact)
{
    return contact != nullptr ? ::BuildScriptCollision(*static_cast<const Collision*>(contact)) : nullptr;
}

void PhysicsModule::FreeModuleMemory(void* block)
{
    if (block != nullptr)
        FreeWithLabel(block, kMemPhysics);
}

namespace
{
PhysicsModule* s_PhysicsModule = nullptr;

// The module has no per-module step.
void PhysicsModuleNoStep() {}
}

void RegisterPhysicsModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&PhysicsModuleInitialize);
    registry.perModule.Register(&PhysicsModuleNoStep);
    registry.cleanup.Register(&PhysicsModuleCleanup);
}

void PhysicsModuleInitialize()
{
    // A repeated call keeps the existing instance and publishes it again, so pointers already
    // handed out stay valid.
    if (s_PhysicsModule == nullptr)
        s_PhysicsModule = NewWithLabel<PhysicsModule>(kMemPhysics);
    SetIPhysics(s_PhysicsModule);
}

void PhysicsModuleCleanup()
{
    // An interface published by someone else stays in place. Ours is withdrawn before it is freed,
    // so GetIPhysics does not go on returning a dangling pointer.
    if (GetIPhysics() == s_PhysicsModule)
        SetIPhysics(nullptr);
    DeleteWithLabel(s_PhysicsModule, kMemPhysics);
    s_PhysicsModule = nullptr;
}

void RegisterPhysicsClasses()
{
    RegisterPhysicMaterialClass();
    RegisterPhysicsManagerClass();
    RegisterColliderClass();
    RegisterBoxColliderClass();
    RegisterSphereColliderClass();
    RegisterCapsuleColliderClass();
    RegisterMeshColliderClass();
    RegisterCharacterControllerClass();
    RegisterRigidbodyClass();
}
