#pragma once
// MonoScript (class ID 115): the asset that names one script class by
// assembly, namespace and class name and carries its execution order. It
// holds a counted reference to the class's shared MonoScriptCache.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Mono/MonoScript/TextAsset.h"
#include "Runtime/Mono/ScriptingObjects.h"

class MonoScriptCache;

class MonoScript : public TextAsset
{
public:
    // Order 0, empty hash and names, no cache.
    MonoScript(MemoryLabel label, ObjectCreationMode mode);
    ~MonoScript() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    // Releases the cache.
    void CleanupBeforeDestroy() override;
    // Rebuilds the cache from the names unless the mode has bit 2 (the
    // loading thread did it already).
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterLoadThreaded() override;
    bool ShouldIgnoreInUnusedAssetScan() const override { return true; }
    // The class name.
    const core::string& GetExtraText() const override { return m_ClassName; }

    // Version 4: the name, m_ExecutionOrder, m_PropertiesHash, m_ClassName,
    // m_Namespace, m_AssemblyName, m_IsEditorScript. A safe read of version
    // 1 or older takes the assembly from "m_AssemblyIdentifier".
    DECLARE_OBJECT_SERIALIZE()

    // Empty text, the four fields, a cleared hash; the script joins the
    // scripting manager's known scripts.
    void Init(const core::string& className, const core::string& nameSpace, const core::string& assemblyName, bool isEditorScript);
    // Holds the class's shared cache (built when there is none), given this
    // script's order.
    void CreateCache(const ScriptClass* klass);
    // Releases the cache, then CreateCache.
    void Rebuild(const ScriptClass* klass);
    // Rebuild with the class the names find in the loaded assemblies (null
    // when none: code -7).
    void RebuildFromNames();
    void ReleaseCache();

    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // From the cache: null / -1 without one.
    const ScriptClass* GetClass() const;
    int32_t GetScriptType() const;
    // "Namespace.Class", or the class name alone without a namespace.
    core::string GetScriptFullClassName() const;

    const core::string& GetScriptClassName() const { return m_ClassName; }
    const core::string& GetNameSpace() const { return m_Namespace; }
    const core::string& GetAssemblyName() const { return m_AssemblyName; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }
    void SetPropertiesHash(const Hash128& hash) { m_PropertiesHash = hash; }

    // A run-time script for a class that has none: a new object, reset,
    // named after the class and awoken as created from code.
    static MonoScript* CreateForClass(const ScriptClass* klass);

private:
    template<class TransferFunction>
    void TransferAssemblyIdentifier(TransferFunction& transfer);

    int32_t m_ExecutionOrder;
    Hash128 m_PropertiesHash;
    MonoScriptCache* m_ScriptCache;
    core::string m_ClassName;
    core::string m_Namespace;
    core::string m_AssemblyName;
    bool m_IsEditorScript;
};

// The first script of the list (loaded when needed) whose cache's class is
// the class; null when none.
MonoScript* FindMonoScriptByClass(const dynamic_array<int32_t>& scripts, const ScriptClass* klass);
// Without a "." the first script of that class name; else split at the
// last "." into namespace and class name, both matching.
MonoScript* FindMonoScriptByFullName(const dynamic_array<int32_t>& scripts, const char* name);
// The scripting manager's known scripts as instance IDs; empty without one.
dynamic_array<int32_t> GetKnownMonoScripts();

// Attaches TextAsset's and MonoScript's factories; the start-up registration
// lists call it.
void RegisterScriptAssetClasses();
