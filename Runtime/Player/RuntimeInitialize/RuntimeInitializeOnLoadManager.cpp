/*
 * Calls a stored set of static script methods around the first scene load. The data is a chain of
 * indices: an order list entry picks a method, the method picks a class, and the class picks an
 * assembly name and a namespace name. ExecuteMethods follows that chain, checks each index before
 * using it, and lets the scripting bridge find and invoke the method. The before-lists run from
 * the beforeSceneAwake callback, which the class hooks add and remove and which finds the manager
 * through its table slot. The after-lists run when ExecuteInitializeOnLoad is called with false.
 */
#include "Runtime/Player/RuntimeInitialize/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

template<class TransferFunction>
void ClassInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_AssemblyNameIndex, "m_AssemblyNameIndex");
    transfer.Transfer(m_NamespaceIndex, "m_NamespaceIndex");
    transfer.Transfer(m_ClassName, "m_ClassName");
    transfer.Transfer(m_NumOfMethods, "m_NumOfMethods");
    transfer.Transfer(m_MethodIndex, "m_MethodIndex");
    transfer.Transfer(m_IsTarvoClass, "m_IsTarvoClass");
    // The bool just before this can end off a boundary, so padding follows it. The next array
    // element then starts aligned; both reading and writing must apply the same padding.
    transfer.Align();
}

template<class TransferFunction>
void ClassMethodInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ClassIndex, "m_ClassIndex");
    transfer.Transfer(m_MethodName, "m_MethodName");
    transfer.Transfer(m_OrderNumber, "m_OrderNumber");
}

RuntimeInitializeOnLoadManager::RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

void RuntimeInitializeOnLoadManager::AwakeAfterLoad(AwakeFromLoadMode)
{
}

const TypeRecord* RuntimeInitializeOnLoadManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* RuntimeInitializeOnLoadManager::GetStaticTypeRecord()
{
    return &TypeRecords::RuntimeInitializeOnLoadManager;
}

template<class TransferFunction>
void RuntimeInitializeOnLoadManager::Transfer(TransferFunction& transfer)
{
    // The base class's data comes first in the stored form, ahead of the arrays.
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
    transfer.Transfer(m_NamespaceNames, "m_NamespaceNames");
    transfer.Transfer(m_ClassInfos, "m_ClassInfos");
    transfer.Transfer(m_ClassMethodInfos, "m_ClassMethodInfos");
    transfer.Transfer(m_BeforeTarvoMethodExecutionOrders, "m_BeforeTarvoMethodExecutionOrders");
    transfer.Transfer(m_AfterTarvoMethodExecutionOrders, "m_AfterTarvoMethodExecutionOrders");
    transfer.Transfer(m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders");
    transfer.Transfer(m_AfterMethodExecutionOrders, "m_AfterMethodExecutionOrders");
}
IMPLEMENT_OBJECT_SERIALIZE(RuntimeInitializeOnLoadManager)

void RuntimeInitializeOnLoadManager::ExecuteInitializeOnLoad(bool before)
{
    if (before)
    {
        ExecuteMethods(m_BeforeTarvoMethodExecutionOrders, "m_BeforeTarvoMethodExecutionOrders");
        ExecuteMethods(m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders");
    }
    else
    {
        ExecuteMethods(m_AfterTarvoMethodExecutionOrders, "m_AfterTarvoMethodExecutionOrders");
        ExecuteMethods(m_AfterMethodExecutionOrders, "m_AfterMethodExecutionOrders");
    }
}

// Reports an index the data holds outside its array.
static bool IsIndexInside(int32_t index, size_t size, const char* where, size_t position)
{
    // For a size of 7, the indices 0 to 6 pass, while 7 and -1 are reported. The sign is tested
    // before the cast, so a negative index is never compared as a huge unsigned number.
    if (index >= 0 && static_cast<size_t>(index) < size)
        return true;
    ErrorString(Format("RuntimeInitializeOnLoadManager: %s[%zu] holds index %d outside its array of %zu; the method is skipped.", where, position,
        index, size).c_str());
    return false;
}

void RuntimeInitializeOnLoadManager::ExecuteMethods(const OrderList& list, const char* listName)
{
    ScriptingBridge* bridge = GetScriptingBridge();
    // Without a script bridge nothing can be called, so the whole list is dropped without a
    // message.
    if (bridge == nullptr)
        return;
    // The argument is usually one of this manager's own lists, and an invoked method may change
    // that list. Walking the original could then read storage that is already freed.
    const OrderList copy(list);
    for (size_t position = 0; position < copy.size(); ++position)
    {
        if (!IsIndexInside(copy[position], m_ClassMethodInfos.size(), listName, position))
            continue;
        // These references point into the manager's arrays. Nothing reads them after the
        // invocation, so a script call that changes the arrays cannot affect this round.
        const ClassMethodInfo& method = m_ClassMethodInfos[copy[position]];
        // The position reported here is the method's own index, not its place in the order list,
        // so the error points at the entry of m_ClassMethodInfos that holds the bad value.
        if (!IsIndexInside(method.m_ClassIndex, m_ClassInfos.size(), "m_ClassMethodInfos.m_ClassIndex", copy[position]))
            continue;
        const ClassInfo& info = m_ClassInfos[method.m_ClassIndex];
        // The assembly index is checked first; when it fails, the namespace index is not looked at
        // and only one error appears.
        if (!IsIndexInside(info.m_AssemblyNameIndex, m_AssemblyNames.size(), "m_ClassInfos.m_AssemblyNameIndex", method.m_ClassIndex)
            || !IsIndexInside(info.m_NamespaceIndex, m_NamespaceNames.size(), "m_ClassInfos.m_NamespaceIndex", method.m_ClassIndex))
            continue;
        const ScriptClass* klass = bridge->FindClassInAssembly(m_AssemblyNames[info.m_AssemblyNameIndex].c_str(),
            m_NamespaceNames[info.m_NamespaceIndex].c_str(), info.m_ClassName.c_str());
        if (klass == nullptr)
            continue;
        // Called without arguments: only a method without parameters fits.
        if (const ScriptMethodInfo* found = bridge->GetMethodByName(klass, method.m_MethodName.c_str(), 0))
            bridge->InvokeStaticMethod(found);
    }
}

void RuntimeInitializeOnLoadManager::BeforeSceneAwakeCallback(int32_t, AwakeAfterLoadQueue&, int32_t loadMode)
{
    if (loadMode != kFirstSceneLoadMode)
        return;
    // An empty slot means there is nothing to run, and the scene load goes on.
    if (RuntimeInitializeOnLoadManager* manager = GetRuntimeInitializeOnLoadManager())
        manager->ExecuteInitializeOnLoad(true);
}

void RuntimeInitializeOnLoadManager::InitializeClass()
{
    // CleanupClass must pass the same function to Unregister, or the callback stays in the list.
    GetGlobalCallbacks().beforeSceneAwake.Register(&BeforeSceneAwakeCallback);
}

void RuntimeInitializeOnLoadManager::CleanupClass()
{
    GetGlobalCallbacks().beforeSceneAwake.Unregister(&BeforeSceneAwakeCallback);
}

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager()
{
    // The cast gives null for an empty slot and also for an object of another class, so callers
    // need just one null check.
    return dynamic_cast<RuntimeInitializeOnLoadManager*>(GetGlobalManager(kRuntimeInitializeOnLoadManagerSlot));
}

void RegisterRuntimeInitializeOnLoadManagerClass()
{
    SetClassFactory(TypeRecords::RuntimeInitializeOnLoadManager, &ObjectFactoryOf<RuntimeInitializeOnLoadManager>,
        sizeof(RuntimeInitializeOnLoadManager));
    SetClassHooks(TypeRecords::RuntimeInitializeOnLoadManager, &RuntimeInitializeOnLoadManager::InitializeClass, nullptr,
        &RuntimeInitializeOnLoadManager::CleanupClass);
}
