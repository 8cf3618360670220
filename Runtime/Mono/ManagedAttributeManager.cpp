/*
 * Answers questions about a script class's attributes by calling helper methods of the engine
 * image. Each query goes through QueryFor, which finds the method by its registry entry and adds
 * the class's System.Type as the argument. The queries are static and do not touch the instance
 * that Create and Destroy manage.
 */
#include "Runtime/Mono/ManagedAttributeManager.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    ManagedAttributeManager* s_Manager = nullptr;

    // The registry's helper method called with the class's System.Type.
    ScriptInvocation QueryFor(EngineScriptClassEntry entry, const ScriptClass* klass)
    {
        // The registry can be null, in which case the invocation is built with a null method.
        const EngineScriptClasses* registry = FindEngineScriptClasses();
        ScriptInvocation invocation(registry != nullptr ? registry->Method(entry) : nullptr);
        invocation.AddObject(Scripting::GetSystemTypeOfClass(klass));
        return invocation;
    }
}

void ManagedAttributeManager::Create()
{
    // A repeated call keeps the existing instance.
    if (s_Manager == nullptr)
        s_Manager = NewWithLabel<ManagedAttributeManager>(kMemScriptManager);
}

void ManagedAttributeManager::Destroy()
{
    DeleteWithLabel(s_Manager, kMemScriptManager);
    // Makes Get return null again and lets a later Create build a new instance.
    s_Manager = nullptr;
}

ManagedAttributeManager* ManagedAttributeManager::Get() { return s_Manager; }

const ScriptClass* ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(const ScriptClass* klass)
{
    ScriptingObjectPtr type = QueryFor(kEngineScript_AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion, klass).Invoke();
    // A null result is passed on as null and never converted to a class.
    return type != nullptr ? Scripting::ClassFromSystemType(type) : nullptr;
}

ScriptingObjectPtr ManagedAttributeManager::GetRequiredComponents(const ScriptClass* klass)
{
    return QueryFor(kEngineScript_AttributeHelperEngine_GetRequiredComponents, klass).Invoke();
}

int32_t ManagedAttributeManager::GetDefaultExecutionOrderFor(const ScriptClass* klass)
{
    return QueryFor(kEngineScript_AttributeHelperEngine_GetDefaultExecutionOrderFor, klass).InvokeInt();
}
