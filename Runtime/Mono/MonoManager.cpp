/*
 * Turns the assembly names read from the settings into a table of script images and builds the
 * script class caches after it. Serialization fills m_AssemblyNames, then AwakeAfterLoad resolves
 * the names and runs the later start-up steps in a fixed order. The images are not serialized, so
 * the index lookups find nothing until that awake has run. The constructor claims the manager slot
 * and the destructor clears the stack-trace provider, so making or destroying a manager changes
 * global state.
 */
#include "Runtime/Mono/MonoManager.h"

#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/StackTrace.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Scripts(kMemScriptManager)
{
}

MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode)
    : ScriptingManager(label, mode)
    , m_Images(kMemScriptManager)
{
    SetManager(kScriptManagerSlot, this);
}

MonoManager::~MonoManager()
{
    SetStackTraceProvider(nullptr);
}

const TypeRecord* MonoManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* MonoManager::GetStaticTypeRecord()
{
    return &TypeRecords::MonoManager;
}

void MonoManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    ScriptingManager::AwakeAfterLoad(mode);
    LoadAssemblies();
    // Fires between loading and cache building: on the first awake, listeners here can use the
    // image table, but the class caches and type maps are not built yet.
    GetGlobalCallbacks().didLoadScriptImages.Invoke();
    InitScriptClassCaches(m_CorlibScriptClasses);
    m_NativeTypeClassMaps.Build();
    SetStackTraceProvider(&Scripting::LogStackTraceHook);
    RegisterScriptTypeTransferTables();
    GetGlobalCallbacks().didLoadScriptAssemblies.Invoke();
}

void MonoManager::LoadAssemblies()
{
    // The assemblies are the runtime's in-process images: opening one is
    // finding it by name.
    m_Images.clear();
    // An empty or unknown name still adds a null entry, which keeps m_Images parallel to
    // m_AssemblyNames: with "A.dll", "", "B.dll" the last one stays at index 2.
    for (const core::string& name : m_AssemblyNames)
        m_Images.push_back(name.empty() ? nullptr : ScriptImages::Find(name.c_str()));
    const ScriptMethodInfo* catcher = Scripting::FindMethodInAssembly("TarvoEngine.dll", "TarvoEngine", "UnhandledExceptionHandler", "RegisterUECatcher");
    if (catcher != nullptr)
        ScriptInvocation(catcher).Invoke();
}

const ScriptImage* MonoManager::GetImage(int32_t index) const
{
    return index >= 0 && index < GetImageCount() ? m_Images[size_t(index)] : nullptr;
}

int32_t MonoManager::GetImageIndex(const ScriptImage* image) const
{
    // Without this check a null argument would match the entry of a name that did not open and
    // return its index.
    if (image == nullptr)
        return -1;
    for (int32_t i = 0; i < GetImageCount(); ++i)
        if (m_Images[size_t(i)] == image)
            return i;
    return -1;
}

template<class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    ScriptingManager::Transfer(transfer);
    transfer.TransferWithTypeName(m_Scripts, "m_Scripts", "set");
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

MonoManager* GetMonoManagerPtr()
{
    return static_cast<MonoManager*>(GetGlobalManager(kScriptManagerSlot));
}

void RegisterMonoManagerClass()
{
    SetClassFactory(TypeRecords::MonoManager, &ObjectFactoryOf<MonoManager>, sizeof(MonoManager));
}
