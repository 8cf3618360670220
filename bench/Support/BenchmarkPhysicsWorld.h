#pragma once
// Starting the object model with only the physics classes beside its own,
// and fresh time and physics managers, for the physics benchmarks.
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "bench/Support/BenchmarkObjectModel.h"

inline void NoPhysicsBenchmarkRegistrations() {}

// `registerExtraClasses` (may be null) adds the benchmark's own classes.
inline void StartPhysicsWorldBenchmark(int argc, char** argv, void (*registerExtraClasses)() = nullptr)
{
    static const RegistrationLists kPhysicsOnlyLists = { &NoPhysicsBenchmarkRegistrations, &NoPhysicsBenchmarkRegistrations,
        &RegisterPhysicsClasses };
    SetRegistrationLists(&kPhysicsOnlyLists);
    StartObjectModelBenchmark(argc, argv, registerExtraClasses);
    SetManager(kTimeManagerSlot, ProduceResetObject<TimeManager>());
    SetManager(kPhysicsManagerSlot, ProduceResetObject<PhysicsManager>());
}

// A cube actor of the given half extent in the physics world's scene:
// static, or dynamic with mass 1.
inline PhysicsLib::RigidActor* AddBenchmarkBoxActor(const Vector3f& position, float halfExtent, bool dynamic)
{
    PhysicsLib::Physics& physics = *GetPhysicsSDK();
    const PhysicsLib::Pose pose{ Quaternionf(), position };
    PhysicsLib::RigidActor* actor = dynamic ? static_cast<PhysicsLib::RigidActor*>(physics.createRigidDynamic(pose)) : physics.createRigidStatic(pose);
    actor->createShape(PhysicsLib::Geometry::Box(Vector3f(halfExtent, halfExtent, halfExtent)), *GetDefaultPhysicsMaterial());
    if (dynamic)
        PhysicsLib::RigidBodyExt::setMassAndUpdateInertia(*static_cast<PhysicsLib::RigidDynamic*>(actor), 1.0f);
    GetPhysicsScene()->addActor(*actor);
    return actor;
}
