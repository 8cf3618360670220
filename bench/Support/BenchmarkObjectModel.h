#pragma once
// Starting the engine and its object model for a benchmark executable.
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/ObjectsStartup.h"

// The main thread, the core modules and the object model with its built-in
// classes plus those `registerExtraClasses` adds (may be null);
// `registerModules` (may be null) registers further modules' callbacks and
// classes beside the object model's.
inline void StartObjectModelBenchmark(int argc, char** argv, void (*registerExtraClasses)(), void (*registerModules)() = nullptr)
{
    StartBenchmarkEngine(argc, argv);
    RegisterCoreModuleCallbacks();
    ExecuteInitCallbacks();
    RegisterObjectModelCallbacks();
    if (registerModules != nullptr)
        registerModules();
    ExecuteInitCallbacks();
    InitializeObjectModel(registerExtraClasses);
    PostInitializeObjectModel();
}

// A reset object of the class, with a runtime instance ID.
template<class T>
T* ProduceResetObject()
{
    T* object = static_cast<T*>(Object::Produce(T::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    return object;
}
