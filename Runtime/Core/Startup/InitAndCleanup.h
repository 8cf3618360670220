#pragma once
// Ordered start-up and shut-down work. Modules whose process-wide objects must
// live between memory-manager start and shut-down register a pair of callbacks
// from their explicit registration function; engine start runs the init
// callbacks by ascending order, engine shut-down the cleanups in reverse.
#include <cstddef>
#include <cstdint>
#include <new>
#include "Runtime/Core/Memory/Memory.h"

typedef void (*InitAndCleanupFunction)(void* userData);

// The callback table. The engine uses one process-wide instance (reached
// through the free functions below); further instances serve tests.
// Registration and both walks run on the main thread: there is no lock.
class InitAndCleanupTable
{
public:
    enum { kMaxEntries = 400 };

    constexpr InitAndCleanupTable() : m_Entries(), m_Count(0) {}
    InitAndCleanupTable(const InitAndCleanupTable&) = delete;
    InitAndCleanupTable& operator=(const InitAndCleanupTable&) = delete;

    // Appends an entry not yet done. The 401st registration ends the process
    // with exit status -1 after one line on stderr naming the limit.
    void Add(InitAndCleanupFunction init, InitAndCleanupFunction cleanup, int32_t order, void* userData);
    // Sorts by ascending order, then runs every init not yet done. The count
    // is re-read after each call, so entries an init callback registers run
    // in the same walk.
    void ExecuteInit();
    // Runs every cleanup from the last entry to the first.
    void ExecuteCleanup();

    int GetCount() const { return m_Count; }

private:
    struct Entry
    {
        int32_t order = 0;
        void* userData = nullptr;
        InitAndCleanupFunction init = nullptr;
        InitAndCleanupFunction cleanup = nullptr;
        bool done = false;
    };

    void SortByOrder();

    Entry m_Entries[kMaxEntries];
    int m_Count;
};

InitAndCleanupTable& GetInitAndCleanupTable();

// The process-wide table.
void AddInitAndCleanupCallbacks(InitAndCleanupFunction init, InitAndCleanupFunction cleanup, int32_t order = 0, void* userData = nullptr);
void ExecuteInitCallbacks();
void ExecuteCleanupCallbacks();

// Names, label and alignment shared by every lazily created global.
class LazyStaticPointerBase
{
protected:
    constexpr LazyStaticPointerBase(MemoryLabel label, size_t alignment)
        : m_Pointer(nullptr), m_Label(label), m_Alignment(alignment), m_AreaName(), m_ObjectName() {}

    // Copies the names (at most 31 characters each; null gives ""), creates
    // the object at once unless createAtStartup, and registers the init
    // callback (only with createAtStartup) and the destroying cleanup.
    void RegisterCallbacks(InitAndCleanupFunction create, InitAndCleanupFunction destroy, const char* objectName,
        const char* areaName, bool createAtStartup, int32_t order, InitAndCleanupTable& table);

    void* m_Pointer;
    MemoryLabel m_Label;
    size_t m_Alignment;
    char m_AreaName[32];
    char m_ObjectName[32];

public:
    const char* GetAreaName() const { return m_AreaName; }
    const char* GetObjectName() const { return m_ObjectName; }
};

// A global pointer whose object is made after the memory manager is ready
// (at start-up, at registration, or on first use, whichever comes first) and
// destroyed by the cleanup walk at shut-down. Declare it as a constant-
// initialised global and call Register from the module's registration
// function.
template<class T>
class LazyStaticPointer : public LazyStaticPointerBase
{
public:
    constexpr explicit LazyStaticPointer(MemoryLabel label, size_t alignment = 16)
        : LazyStaticPointerBase(label, alignment) {}
    LazyStaticPointer(const LazyStaticPointer&) = delete;
    LazyStaticPointer& operator=(const LazyStaticPointer&) = delete;

    void Register(const char* objectName, const char* areaName, bool createAtStartup, int32_t order,
        InitAndCleanupTable& table = GetInitAndCleanupTable())
    {
        RegisterCallbacks(&Create, &Destroy, objectName, areaName, createAtStartup, order, table);
    }

    // Creates the object on first use; null only when its allocation failed.
    T* Get()
    {
        Create(this);
        return static_cast<T*>(m_Pointer);
    }
    T* operator->() { return Get(); }
    T& operator*() { return *Get(); }
    bool IsCreated() const { return m_Pointer != nullptr; }

private:
    static void Create(void* userData)
    {
        LazyStaticPointer* self = static_cast<LazyStaticPointer*>(userData);
        if (self->m_Pointer != nullptr)
            return;
        void* memory = MallocWithLabel(sizeof(T), self->m_Alignment, self->m_Label, kAllocateOptionNone, __FILE__, __LINE__);
        if (memory != nullptr)
            self->m_Pointer = new (memory) T();
    }

    static void Destroy(void* userData)
    {
        LazyStaticPointer* self = static_cast<LazyStaticPointer*>(userData);
        if (self->m_Pointer == nullptr)
            return;
        static_cast<T*>(self->m_Pointer)->~T();
        FreeWithLabel(self->m_Pointer, self->m_Label);
        self->m_Pointer = nullptr;
    }
};
