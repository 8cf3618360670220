// Binding a behaviour to its script: the MonoScript, the class's shared
// cache and the script object.
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/MonoScript/MonoScriptCast.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// Loaded already; never loads.
MonoScript* FindLoadedMonoScript(int32_t instanceID)
{
    // ID 0 means no script and gives null without a look-up.
    return instanceID != 0 ? AsMonoScript(FindObjectInMemory(instanceID)) : nullptr;
}

// Loads when needed.
MonoScript* ResolveMonoScript(int32_t instanceID)
{
    // May load from storage, so the path that runs under the persistent manager's locks must not
    // come here.
    return instanceID != 0 ? AsMonoScript(InstanceIDToObject(instanceID)) : nullptr;
}

// Joins namespace and class name with a dot: "Game" and "Player" give "Game.Player", while a class
// without a namespace gives just "Player".
core::string FullClassName(const ScriptClass* klass)
{
    const char* nameSpace = Scripting::GetClassNamespace(klass);
    if (nameSpace[0] == '\0')
        return core::string(Scripting::GetClassName(klass));
    return core::string(nameSpace) + "." + Scripting::GetClassName(klass);
}
}

core::string MonoBehaviour::GetScriptClassName() const
{
    // Looks in memory only: RebuildMonoInstance can ask for the name during object production,
    // where nothing may be loaded.
    if (const MonoScript* script = FindLoadedMonoScript(m_Script))
        return script->GetScriptClassName();
    const ScriptClass* klass = GetScriptClass();
    return klass != nullptr ? core::string(Scripting::GetClassName(klass)) : core::string();
}

core::string MonoBehaviour::GetScriptFullClassName() const
{
    if (const MonoScript* script = FindLoadedMonoScript(m_Script))
        return script->GetScriptFullClassName();
    const ScriptClass* klass = GetScriptClass();
    return klass != nullptr ? FullClassName(klass) : core::string();
}

void MonoBehaviour::WarnMissingScript() const
{
    const GameObject* gameObject = GetGameObject();
    // A behaviour without a GameObject and one whose GameObject has an empty name both show as
    // "<null>".
    const char* name = gameObject != nullptr && gameObject->GetName()[0] != '\0' ? gameObject->GetName() : "<null>";
    WarningString(Format("The referenced script on this Behaviour (Game Object '%s') is missing!", name).c_str(), GetInstanceID());
}

void MonoBehaviour::SetScript(int32_t scriptInstanceID, ScriptingObjectPtr instance)
{
    // The same ID never rebinds: the bound class and script object stay, and a passed instance is
    // not linked.
    if (scriptInstanceID == m_Script)
    {
        if (GetScriptClass() == nullptr && IsGameWorldRunning())
            WarnMissingScript();
        return;
    }
    MonoScript* script = ResolveMonoScript(scriptInstanceID);
    // Stays true when the script can't be resolved, so the behaviour keeps the ID and is bound to
    // a null class.
    bool accepted = true;
    if (script != nullptr)
    {
        const int32_t code = script->GetScriptType();
        // With neither a GameObject nor a script yet, nothing tells which kind this behaviour is,
        // so either kind of script is taken. After that a ScriptableObject script can't be swapped
        // for a MonoBehaviour one, and the last branch refuses the reverse.
        if (GetGameObject() == nullptr && m_Script == 0)
            accepted = true;
        else if (GetGameObject() == nullptr && IsScriptableObjectScript())
            accepted = code != kScriptTypeMonoBehaviourDerived;
        else
            accepted = code != kScriptTypeScriptableObjectDerived;
    }
    if (accepted)
        m_Script = scriptInstanceID;
    else
    {
        // Only a resolved script can be refused, so the pointer is not null here. The behaviour
        // ends up with ID 0 and a null class, not with its previous script.
        m_Script = 0;
        script->ReleaseCache();
        script = nullptr;
    }
    SetScriptClass(script != nullptr ? script->GetClass() : nullptr, instance, script);
}

void MonoBehaviour::SetScriptFromClass(const ScriptClass* klass, ScriptingObjectPtr instance)
{
    // A null class only warns; the present binding is left alone.
    if (klass == nullptr)
    {
        WarnMissingScript();
        return;
    }
    // A usable MonoScript goes through SetScript, so that m_Script is stored too. After either
    // error, or with no MonoScript for the class, the class is bound directly with execution order
    // 0 and m_Script unchanged.
    if (MonoScript* script = FindMonoScriptByClass(GetKnownMonoScripts(), klass))
    {
        const char* name = Scripting::GetClassName(klass);
        if (!IsValidScriptType(script->GetScriptType()))
            ErrorString(Format("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", name).c_str());
        else if (script->GetClass() != nullptr)
        {
            SetScript(script->GetInstanceID(), instance);
            return;
        }
        else
            ErrorString(Format("Instance of %s couldn't be created. All script needs to successfully compile first!", name).c_str());
    }
    SetScriptClass(klass, instance, nullptr);
}

void MonoBehaviour::CopyScriptFrom(const MonoBehaviour& source)
{
    // The source may be bound by class alone, without a MonoScript that resolves; its class is
    // then the only thing to copy.
    if (ResolveMonoScript(source.m_Script) != nullptr)
        SetScript(source.m_Script);
    else
        SetScriptFromClass(source.GetScriptClass());
}

void MonoBehaviour::SetScriptAndInstantiate(int32_t scriptInstanceID, const ScriptClass* klass, MonoScript* script)
{
    // Stored directly because SetScript would resolve the ID and might load. The ID is kept even
    // when the script is null.
    m_Script = scriptInstanceID;
    RebuildMonoInstance(klass, nullptr, script);
}

void MonoBehaviour::SetScriptClass(const ScriptClass* klass, ScriptingObjectPtr instance, MonoScript* script)
{
    const bool registered = IsAddedToManager();
    // Must come before the rebuild: OnDisable has to run on the old script object with the old
    // method table.
    if (registered)
        UnregisterFromManager();
    RebuildMonoInstance(klass, instance, script);
    // Asked again because OnDisable and the new object's constructor are script code and may have
    // changed the state meanwhile.
    if (registered && IsAddedToManager())
        RegisterWithManager();
}

void MonoBehaviour::RebuildMonoInstance(const ScriptClass* klass, ScriptingObjectPtr instance, MonoScript* script)
{
    // Object production binds on the loading thread too.
    Scripting::AttachCurrentThreadIfNeeded();
    // Script objects are touched from here on, so the thread has to be attached first.
    ScriptAccessScope access;
    if (GetInstance() != nullptr)
        SetScriptWrapper(nullptr);
    ReleaseScriptCache();

    // With a script, its own class and execution order count and klass is ignored. The result is
    // read unchecked below, so a cache is expected even for a null class.
    m_ScriptCache = script != nullptr ? GetOrCreateMonoScriptCache(script->GetClass(), this, script->GetExecutionOrder())
                                      : GetOrCreateMonoScriptCache(klass, this, 0);
    const int32_t code = m_ScriptCache->scriptType;
    if (IsGameWorldRunning() && !IsValidScriptType(code))
    {
        // The given script names the class without a lookup (production
        // holds the persistent manager's locks).
        const core::string name = script != nullptr ? script->GetScriptFullClassName() : GetScriptFullClassName();
        WarningString(GetScriptTypeErrorMessage(code, name.c_str()).c_str(), GetInstanceID());
    }
    // Stops without a script object but keeps the cache, so GetScriptClass still answers. A
    // ScriptableObject class on a behaviour with a GameObject ends here; without a GameObject it
    // goes on.
    if (!IsValidScriptType(code) || (code != kScriptTypeMonoBehaviourDerived && GetGameObject() != nullptr))
        return;
    // Points into the shared cache, so it is valid only as long as this behaviour holds that
    // cache.
    m_Methods = &m_ScriptCache->methods;
    CreateScriptInstance(m_ScriptCache->klass, instance);
}

void MonoBehaviour::CreateScriptInstance(const ScriptClass* klass, ScriptingObjectPtr instance)
{
    // An object that already exists is only linked; its constructor is not run from here.
    if (instance != nullptr)
    {
        Scripting::LinkWrapperToObject(instance, *this);
        return;
    }
    ScriptingObjectPtr created = Scripting::NewWrapperForObject(klass, *this);
    if (created != nullptr)
    {
        ScriptingObjectPtr exception = nullptr;
        Scripting::RunDefaultConstructor(created, &exception);
        // A throwing constructor is logged and nothing is undone: the script object stays in
        // place.
        if (exception != nullptr)
            Scripting::LogException(exception, GetInstanceID());
    }
    else if (IsGameWorldRunning())
        WarningString(Format("The script behaviour '%s' could not be instantiated!", GetScriptFullClassName().c_str()).c_str(), GetInstanceID());
}
