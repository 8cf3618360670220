#pragma once
// RuntimeInitializeOnLoadManager: the static script methods the build marked
// to run by themselves when the game starts, run at two moments of the first
// scene load: before its objects are woken and after it finished loading.
// The engine classes' methods and the game's sit in separate lists; at each
// moment the engine's list runs first. Loaded from the global-managers file
// (slot 19) and only read afterwards.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class AwakeAfterLoadQueue;

enum : int32_t
{
    kRuntimeInitializeOnLoadManagerSlot = 19,
    // The load mode of the first scene.
    kFirstSceneLoadMode = 2
};

struct ClassInfo
{
    int32_t m_AssemblyNameIndex = 0;
    int32_t m_NamespaceIndex = 0;
    core::string m_ClassName;
    // Stored with the manager; running the methods does not read them.
    int32_t m_NumOfMethods = 0;
    int32_t m_MethodIndex = 0;
    bool m_IsTarvoClass = false;

    static const char* GetTypeString() { return "ClassInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ClassMethodInfo
{
    int32_t m_ClassIndex = 0;
    core::string m_MethodName;
    // Stored with the manager; the order lists give the calling order.
    int32_t m_OrderNumber = 0;

    static const char* GetTypeString() { return "ClassMethodInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
public:
    template<class T>
    using Array = std::vector<T, stl_allocator<T, kMemManager>>;
    typedef Array<int32_t> OrderList;

    RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Before: the engine's, then the game's before-list; after: the same
    // with the after-lists.
    void ExecuteInitializeOnLoad(bool before);
    // Runs the methods the list names, in list order, from a copy taken
    // before the first call. A class or method not found is skipped without
    // a message, as is a method that takes parameters (it is called without
    // arguments); an index outside its array is skipped with an error (the
    // data is corrupt). listName names the list in that error.
    void ExecuteMethods(const OrderList& list, const char* listName);

    // The scene load's before-awake callback: the before-lists, for the
    // first scene's load mode only.
    static void BeforeSceneAwakeCallback(int32_t sceneHandle, AwakeAfterLoadQueue& queue, int32_t loadMode);
    // The class hooks: add and remove that callback.
    static void InitializeClass();
    static void CleanupClass();

    DECLARE_OBJECT_SERIALIZE()

    Array<core::string> m_AssemblyNames;
    Array<core::string> m_NamespaceNames;
    Array<ClassInfo> m_ClassInfos;
    Array<ClassMethodInfo> m_ClassMethodInfos;
    OrderList m_BeforeTarvoMethodExecutionOrders;
    OrderList m_AfterTarvoMethodExecutionOrders;
    OrderList m_BeforeMethodExecutionOrders;
    OrderList m_AfterMethodExecutionOrders;
};

// The manager in slot 19; null when the slot holds none.
RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager();

// Attaches the class's factory and hooks; the object model's start-up calls
// it before RegisterAllClasses.
void RegisterRuntimeInitializeOnLoadManagerClass();
