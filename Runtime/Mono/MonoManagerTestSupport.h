#pragma once
// Tests and benchmarks: a scripting manager over named images, made and
// awoken as the settings load would (it takes slot 5).
#include <initializer_list>
#include "Runtime/Mono/MonoManager.h"

inline MonoManager* ProduceMonoManager(const char* const* assemblyNames, size_t count)
{
    MonoManager* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    if (manager == nullptr)
        return nullptr;
    for (size_t i = 0; i < count; ++i)
        manager->m_AssemblyNames.push_back(core::string(assemblyNames[i]));
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return manager;
}

inline MonoManager* ProduceMonoManager(std::initializer_list<const char*> assemblyNames)
{
    return ProduceMonoManager(assemblyNames.begin(), assemblyNames.size());
}
