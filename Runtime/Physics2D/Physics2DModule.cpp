#include "Runtime/Physics2D/Physics2DModule.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Library/TarvoPolygonContact.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

void Physics2DModuleInitialize()
{
    if (GetPhysics2DManager() != nullptr)
        return;
    TarvoPolygonContact::UseForPolygonPairs(true);
    Physics2DManager* manager = NewWithLabel<Physics2DManager>(kMemPhysics2D);
    SetPhysics2DManager(manager);
    SetIPhysics2D(manager);
}

void Physics2DModuleCleanup()
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr)
        return;
    SetIPhysics2D(nullptr);
    SetPhysics2DManager(nullptr);
    DeleteWithLabel(manager, kMemPhysics2D);
}

namespace
{
// The module has no per-module step.
void Physics2DModuleNoStep() {}
}

void RegisterPhysics2DModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&Physics2DModuleInitialize);
    registry.perModule.Register(&Physics2DModuleNoStep);
    registry.cleanup.Register(&Physics2DModuleCleanup);
}

void RegisterPhysics2DClasses()
{
    RegisterPhysicsMaterial2DClass();
    RegisterPhysics2DSettingsClass();
    RegisterRigidbody2DClass();
    RegisterCollider2DClass();
    RegisterBoxCollider2DClass();
}
