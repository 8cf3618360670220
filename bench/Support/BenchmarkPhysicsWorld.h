#pragma once
// Starting the object model with only the physics classes beside its own,
// and fresh time and physics managers, for the physics benchmarks.
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "bench/Support/BenchmarkObjectModel.h"

inline void NoPhysicsBenchmarkRegistrations() {}

inline void StartPhysicsWorldBenchmark(int argc, char** argv)
{
    static const RegistrationLists kPhysicsOnlyLists = { &NoPhysicsBenchmarkRegistrations, &NoPhysicsBenchmarkRegistrations,
        &RegisterPhysicsClasses };
    SetRegistrationLists(&kPhysicsOnlyLists);
    StartObjectModelBenchmark(argc, argv, nullptr);
    SetManager(kTimeManagerSlot, ProduceResetObject<TimeManager>());
    SetManager(kPhysicsManagerSlot, ProduceResetObject<PhysicsManager>());
}
