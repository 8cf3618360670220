#pragma once
// The runtime type registry: collects the type records at start-up, numbers
// the types depth first so that every type's descendants follow it, and
// answers lookups by class ID and by class name. The engine uses one
// process-wide instance (InitializeTypeRegistry / GetTypeRegistry); tests may
// build private ones over private records and a private table.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/Core/Threads/ReadWriteLock.h"
#include "Runtime/Objects/Types/TypeRecord.h"

// Entry i is the record whose runtime type index is i.
struct RuntimeTypeTable
{
    static constexpr uint32_t kMaxRuntimeTypes = 1024;

    uint32_t count;
    const TypeRecord* types[kMaxRuntimeTypes];
};

class TypeRegistry
{
public:
    explicit TypeRegistry(RuntimeTypeTable& table);
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Installs one class into its static record. A class ID registered before
    // is reported and then taken over by the new class.
    void RegisterType(const TypeRegistration& registration);
    // A type without base, factory, size, flags or hooks.
    void RegisterPseudoType(int32_t classID, TypeRecord& destination, const char* name, const char* classNamespace);

    // Numbers every registered type and fills the table. Runs once, after
    // the last registration.
    void BuildTypeTable();

    // Null for unknown IDs; -1 is never found. No lock.
    const TypeRecord* FindTypeByClassID(int32_t classID) const;
    // Exact name by hash; with caseInsensitive, the first record of the name
    // map whose name matches ignoring ASCII case (a linear walk, for rare use).
    const TypeRecord* FindTypeByName(const char* name, bool caseInsensitive = false) const;
    // The placeholder record for a class ID no class registered (callers ask
    // FindTypeByClassID first): "[UNREGISTERED]", no factory, size -1, one
    // record per ID; null for -1. Thread-safe; placeholders live as long as
    // the process.
    const TypeRecord* GetOrCreateTypeForClassID(int32_t classID);
    // Appends base and every type derived from it, in type index order.
    void FindAllDerivedTypes(const TypeRecord* base, dynamic_array<const TypeRecord*>& result, bool onlyNonAbstract) const;

    // Each walks the classes that supplied hooks by ascending class ID.
    void CallInitializeClassHooks() const;
    void CallPostInitializeClassHooks() const;
    void CallCleanupClassHooks() const;

    // Largest class ID registered so far, compared unsigned.
    uint32_t GetLargestClassID() const { return m_LargestClassID; }
    const RuntimeTypeTable& GetTypeTable() const { return *m_TypeTable; }

private:
    struct ClassHooks
    {
        int32_t classID;
        ClassHookFunction initialize;
        ClassHookFunction postInitialize;
        ClassHookFunction cleanup;
    };

    typedef OpenHashMap<const char*, TypeRecord*, StringKeyHash, StringKeyEqual, kMemPermanent> TypesByName;
    typedef OpenHashMap<int32_t, TypeRecord*, IntegerKeyHash, IntegerKeyEqual, kMemPermanent> TypesByClassID;

    void SetClassHooks(const ClassHooks& hooks);
    void CallClassHooks(ClassHookFunction ClassHooks::*hook) const;
    uint32_t AssignTypeIndices();

    uint32_t m_LargestClassID;
    RuntimeTypeTable* m_TypeTable;
    // Sorted by ascending class ID; only classes with at least one hook.
    dynamic_array<ClassHooks> m_ClassHooks;
    TypesByName m_TypesByName;
    TypesByClassID m_TypesByClassID;
    // Guards the placeholders only.
    ReadWriteLock m_Lock;
    TypesByClassID m_Placeholders;
};

// The process-wide registry over the global runtime type table, created by
// the object model's start-up before Object registers and destroyed at exit
// (placeholder records are not freed).
void InitializeTypeRegistry();
void CleanupTypeRegistry();
// Valid between InitializeTypeRegistry and CleanupTypeRegistry.
TypeRegistry& GetTypeRegistry();
const RuntimeTypeTable& GetRuntimeTypeTable();
