#pragma once
// Tests and benchmarks: a scripting manager over named images, made and
// awoken as the settings load would (it takes slot 5).
#include <initializer_list>
#include "Runtime/Mono/MonoManager.h"

inline MonoManager* ProduceMonoManager(std::initializer_list<const char*> assemblyNames)
{
    MonoManager* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    if (manager == nullptr)
        return nullptr;
    for (const char* name : assemblyNames)
        manager->m_AssemblyNames.push_back(core::string(name));
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return manager;
}
