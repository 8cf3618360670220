#pragma once
// Tests and benchmarks: a scripting manager over named images, made and
// awoken as the settings load would (it takes slot 5).
#include <initializer_list>
#include "Runtime/Core/Logging/StackTrace.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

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

// A fixture member: remembers the manager running when the fixture is made
// and, once the fixture has destroyed the one it produced, gives slot 5 and
// the stack-trace hook back to it, so later tests find the manager they
// started with rather than a destroyed one.
class RunningMonoManagerRestorer
{
public:
    RunningMonoManagerRestorer() : m_Running(GetMonoManagerPtr()) {}
    ~RunningMonoManagerRestorer()
    {
        SetManager(kScriptManagerSlot, m_Running);
        SetStackTraceProvider(m_Running != nullptr ? &Scripting::LogStackTraceHook : nullptr);
    }
    RunningMonoManagerRestorer(const RunningMonoManagerRestorer&) = delete;
    RunningMonoManagerRestorer& operator=(const RunningMonoManagerRestorer&) = delete;

private:
    MonoManager* m_Running;
};
