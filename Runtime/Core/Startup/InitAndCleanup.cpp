#include "Runtime/Core/Startup/InitAndCleanup.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

void InitAndCleanupTable::Add(InitAndCleanupFunction init, InitAndCleanupFunction cleanup, int32_t order, void* userData)
{
    if (m_Count >= kMaxEntries)
    {
        // Registration runs during start-up, before logging exists: say why
        // the process ends rather than vanish silently.
        fprintf(stderr, "Too many init and cleanup callbacks: the limit is %d registrations.\n", (int)kMaxEntries);
        fflush(stderr);
        _Exit(-1);
    }
    m_Entries[m_Count] = Entry{ order, userData, init, cleanup, false };
    ++m_Count;
}

// Insertion sort: at most 400 entries, nearly sorted after the first walk,
// and no allocation while the memory manager may still be starting.
void InitAndCleanupTable::SortByOrder()
{
    for (int i = 1; i < m_Count; ++i)
    {
        Entry entry = m_Entries[i];
        int j = i;
        for (; j > 0 && m_Entries[j - 1].order > entry.order; --j)
            m_Entries[j] = m_Entries[j - 1];
        m_Entries[j] = entry;
    }
}

void InitAndCleanupTable::ExecuteInit()
{
    SortByOrder();
    for (int i = 0; i < m_Count; ++i)
    {
        Entry& entry = m_Entries[i];
        if (entry.init == nullptr || entry.done)
            continue;
        // Marked first so a callback that walks the table again skips itself.
        entry.done = true;
        entry.init(entry.userData);
    }
}

void InitAndCleanupTable::ExecuteCleanup()
{
    for (int i = m_Count - 1; i >= 0; --i)
    {
        if (m_Entries[i].cleanup != nullptr)
            m_Entries[i].cleanup(m_Entries[i].userData);
    }
}

// Constant-initialised, so registration works from any static initialiser.
static constinit InitAndCleanupTable s_InitAndCleanupTable;

InitAndCleanupTable& GetInitAndCleanupTable()
{
    return s_InitAndCleanupTable;
}

void AddInitAndCleanupCallbacks(InitAndCleanupFunction init, InitAndCleanupFunction cleanup, int32_t order, void* userData)
{
    s_InitAndCleanupTable.Add(init, cleanup, order, userData);
}

void ExecuteInitCallbacks()
{
    s_InitAndCleanupTable.ExecuteInit();
}

void ExecuteCleanupCallbacks()
{
    s_InitAndCleanupTable.ExecuteCleanup();
}

static void CopyName(char (&target)[32], const char* name)
{
    size_t length = name != nullptr ? strnlen(name, sizeof(target) - 1) : 0;
    if (length != 0)
        memcpy(target, name, length);
    target[length] = '\0';
}

void LazyStaticPointerBase::RegisterCallbacks(InitAndCleanupFunction create, InitAndCleanupFunction destroy,
    const char* objectName, const char* areaName, bool createAtStartup, int32_t order, InitAndCleanupTable& table)
{
    CopyName(m_ObjectName, objectName);
    CopyName(m_AreaName, areaName);
    if (!createAtStartup)
        create(this);
    table.Add(createAtStartup ? create : nullptr, destroy, order, this);
}
