#pragma once
// The base of the tests' script bridges: installed for its lifetime (the
// bridge it replaced comes back at the end), every handle pins and no
// object has a wrapper. A test's bridge overrides only what it observes.
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class InstalledTestScriptingBridge : public ScriptingBridge
{
public:
    InstalledTestScriptingBridge() : m_Previous(GetScriptingBridge()) { SetScriptingBridge(this); }
    ~InstalledTestScriptingBridge() override { SetScriptingBridge(m_Previous); }
    InstalledTestScriptingBridge(const InstalledTestScriptingBridge&) = delete;
    InstalledTestScriptingBridge& operator=(const InstalledTestScriptingBridge&) = delete;

    uint64_t NewStrongHandle(ScriptingObjectPtr) override { return 1; }
    void FreeHandle(uint64_t) override {}
    ScriptingObjectPtr GetHandleTarget(uint64_t) override { return nullptr; }
    void SetWrapperNativePtr(ScriptingObjectPtr, Object*) override {}

private:
    ScriptingBridge* m_Previous;
};
