#pragma once
// Tests: a method put into one slot of the engine registry for a scope.
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Tests/Support/LogSink.h"

class RegistrySlotSwap
{
public:
    RegistrySlotSwap(EngineScriptClassEntry entry, const ScriptMethodInfo* method) : m_Entry(entry)
    {
        // Building the registry names the engine classes not written yet.
        LogCapture building(LogCapture::kAllowErrors);
        // The registry is built on the heap; tests may rewrite its slots.
        m_Registry = const_cast<EngineScriptClasses*>(&GetEngineScriptClasses());
        m_Saved = m_Registry->methods[entry];
        m_Registry->methods[entry] = method;
    }
    ~RegistrySlotSwap() { m_Registry->methods[m_Entry] = m_Saved; }
    RegistrySlotSwap(const RegistrySlotSwap&) = delete;
    RegistrySlotSwap& operator=(const RegistrySlotSwap&) = delete;

private:
    EngineScriptClassEntry m_Entry;
    EngineScriptClasses* m_Registry = nullptr;
    const ScriptMethodInfo* m_Saved = nullptr;
};
