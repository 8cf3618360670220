#pragma once
// Tests: a method put into one slot of the engine registry for a scope.
#include "Tests/Support/EngineScriptRegistry.h"

class RegistrySlotSwap
{
public:
    RegistrySlotSwap(EngineScriptClassEntry entry, const ScriptMethodInfo* method) : m_Entry(entry)
    {
        m_Registry = &EnsureEngineScriptRegistry();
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
