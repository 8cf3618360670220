/*
 * Binds a script asset to the cache built for its class. The identity is three strings, which come
 * in through Init or through Transfer; a later awake looks the class up by them and takes a
 * reference to its MonoScriptCache. GetClass and GetScriptType answer from that cache, so names
 * set after the awake do not show there until the next rebuild. The free functions work on lists
 * of instance IDs and resolve each one to an object as they go.
 */
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Mono/MonoScript/MonoScriptCast.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
constexpr int32_t kMonoScriptVersion = 4;
// The meta flag of the script record's fields.
constexpr uint32_t kScriptRecordMetaFlags = 0x10;
// The loading thread already rebuilt the cache (AwakeAfterLoadThreaded).
constexpr int32_t kAwakeModeLoadedThreaded = 2;
}

MonoScript::MonoScript(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode)
    , m_ExecutionOrder(0)
    , m_ScriptCache(nullptr)
    , m_ClassName(kMemString)
    , m_Namespace(kMemString)
    , m_AssemblyName(kMemString)
    , m_IsEditorScript(false)
{
}

// Leaves m_ScriptCache alone: the reference is given back in CleanupBeforeDestroy, which has to
// run first.
MonoScript::~MonoScript() {}

const TypeRecord* MonoScript::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* MonoScript::GetStaticTypeRecord()
{
    return &TypeRecords::MonoScript;
}

void MonoScript::CleanupBeforeDestroy()
{
    ReleaseCache();
    TextAsset::CleanupBeforeDestroy();
}

void MonoScript::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    TextAsset::AwakeAfterLoad(mode);
    // The test is on one bit, so other bits may be set beside it: mode 3 skips the rebuild, mode 1
    // does it.
    if ((mode & kAwakeModeLoadedThreaded) == 0)
        RebuildFromNames();
}

void MonoScript::AwakeAfterLoadThreaded()
{
    RebuildFromNames();
}

void MonoScript::Init(const core::string& className, const core::string& nameSpace, const core::string& assemblyName, bool isEditorScript)
{
    // Init leaves m_ScriptCache as it is; the caller has to rebuild or awake the script
    // afterwards, as CreateForClass does.
    SetScriptText(core::string());
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash = Hash128();
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return;
    dynamic_array<MonoScriptReference>& scripts = manager->m_Scripts;
    const MonoScriptReference self(GetInstanceID());
    // The known scripts are kept in ascending order of instance ID; the binary search depends on
    // it.
    const auto lower = [](const MonoScriptReference& a, const MonoScriptReference& b) { return a.GetInstanceID() < b.GetInstanceID(); };
    const size_t position = size_t(std::lower_bound(scripts.begin(), scripts.end(), self, lower) - scripts.begin());
    // A second Init of the same script finds its own entry and adds no duplicate.
    if (position < scripts.size() && scripts[position] == self)
        return;
    // Shift the tail up by one and put the script in its place.
    scripts.push_back(self);
    // With IDs 10, 20, 40 and a new 30 the position is 2: the push gives 10, 20, 40, 30 and the
    // rotation of the last two gives 10, 20, 30, 40.
    std::rotate(scripts.begin() + position, scripts.end() - 1, scripts.end());
}

void MonoScript::CreateCache(const ScriptClass* klass)
{
    // Overwrites the pointer without releasing what it held, so a script that has a cache must go
    // through Rebuild.
    m_ScriptCache = GetOrCreateMonoScriptCache(klass, this, m_ExecutionOrder);
}

void MonoScript::Rebuild(const ScriptClass* klass)
{
    ReleaseCache();
    CreateCache(klass);
}

void MonoScript::RebuildFromNames()
{
    // A failed lookup passes null on, and building for null still yields a cache, one without a
    // class. GetScriptType can thus tell a missing class from a script that was not yet built.
    Rebuild(Scripting::FindClassInAssembly(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str()));
}

void MonoScript::ReleaseCache()
{
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
    m_ScriptCache = nullptr;
}

const ScriptClass* MonoScript::GetClass() const
{
    // Null has two causes: there is no cache, or the cache was built for a class that was not
    // found.
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

int32_t MonoScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
}

core::string MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}

MonoScript* MonoScript::CreateForClass(const ScriptClass* klass)
{
    MonoScript* script = AsMonoScript(Object::Produce(&TypeRecords::MonoScript, 0, kMemScriptManager, kCreateObjectDefault));
    // With a null class the object is returned as produced, with no reset, names or awake.
    if (script == nullptr || klass == nullptr)
        return script;
    script->Reset();
    const ScriptImage* image = Scripting::GetClassImage(klass);
    script->Init(core::string(Scripting::GetClassName(klass)), core::string(Scripting::GetClassNamespace(klass)),
        core::string(image != nullptr ? image->GetFileName() : ""), false);
    // The cache comes from looking up the names just set, not from klass directly, so Init has to
    // run before this.
    script->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return script;
}

template<class TransferFunction>
void MonoScript::TransferAssemblyIdentifier(TransferFunction& transfer)
{
    core::string identifier(kMemTempAlloc);
    // Stays empty when the data has no such field, and the names already read are then kept.
    transfer.Transfer(identifier, "m_AssemblyIdentifier");
    if (identifier.empty())
        return;
    // The two special identifiers replace the namespace as well. Any other keeps the namespace
    // that was read: "CSharp" gives just the assembly "Assembly - CSharp.dll".
    if (identifier == "Tarvo Engine Special")
    {
        m_AssemblyName = "TarvoEngine.dll";
        m_Namespace = "TarvoEngine";
    }
    else if (identifier == "Tarvo Editor Special")
    {
        m_AssemblyName = "TarvoEditor.dll";
        m_Namespace = "TarvoEditor";
    }
    else
        m_AssemblyName = "Assembly - " + identifier + ".dll";
}

template<class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    // The text fields of TextAsset are not stored with a script.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kMonoScriptVersion);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kScriptRecordMetaFlags);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kScriptRecordMetaFlags);
    transfer.Transfer(m_ClassName, "m_ClassName", kScriptRecordMetaFlags);
    transfer.Transfer(m_Namespace, "m_Namespace", kScriptRecordMetaFlags);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kScriptRecordMetaFlags);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kMetaInternalField);
    // Runs after the regular fields so that the assembly taken from the old identifier replaces
    // the one read above. Other transfer types are instantiated without this branch.
    if constexpr (std::is_same_v<TransferFunction, SafeReader>)
        if (transfer.IsVersionSmallerOrEqual(1))
            TransferAssemblyIdentifier(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

dynamic_array<int32_t> GetKnownMonoScripts()
{
    dynamic_array<int32_t> scripts(kMemTempAlloc);
    if (const MonoManager* manager = GetMonoManagerPtr())
        for (const MonoScriptReference& script : manager->m_Scripts)
            scripts.push_back(script.GetInstanceID());
    return scripts;
}

MonoScript* FindMonoScriptByClass(const dynamic_array<int32_t>& scripts, const ScriptClass* klass)
{
    for (int32_t instanceID : scripts)
    {
        MonoScript* script = AsMonoScript(InstanceIDToObject(instanceID));
        // A null klass matches the first script that has no class, since GetClass answers null
        // there.
        if (script != nullptr && script->GetClass() == klass)
            return script;
    }
    return nullptr;
}

MonoScript* FindMonoScriptByFullName(const dynamic_array<int32_t>& scripts, const char* name)
{
    // "A.B.C" splits into "A.B" and "C". A leading dot, as in ".C", gives an empty namespace that
    // must match, while plain "C" accepts any namespace. The name must not be null.
    const char* dot = strrchr(name, '.');
    const core::string nameSpace = dot != nullptr ? core::string(name, size_t(dot - name)) : core::string();
    const char* className = dot != nullptr ? dot + 1 : name;
    for (int32_t instanceID : scripts)
    {
        MonoScript* script = AsMonoScript(InstanceIDToObject(instanceID));
        if (script == nullptr || script->GetScriptClassName() != className)
            continue;
        if (dot == nullptr || script->GetNameSpace() == nameSpace)
            return script;
    }
    return nullptr;
}

void RegisterScriptAssetClasses()
{
    // Factory and size in each call must belong to the same C++ type.
    SetClassFactory(TypeRecords::TextAsset, &ObjectFactoryOf<TextAsset>, sizeof(TextAsset));
    SetClassFactory(TypeRecords::MonoScript, &ObjectFactoryOf<MonoScript>, sizeof(MonoScript));
}
