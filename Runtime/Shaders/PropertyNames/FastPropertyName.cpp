/*
 * Turns property names into ids and back through one process-wide table. Until
 * InitFastPropertyNames publishes the table, Init only queues the slot and its name; afterwards it
 * interns at once. Intern looks in the map first, then in the builtin parameter tables, and
 * otherwise appends to the list, whose index becomes the id. Lookups share s_Lock for reading and
 * additions take it for writing, while s_Table itself is an atomic pointer that also tells whether
 * the table exists.
 */
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include <atomic>
#include <cstring>
#include <map>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/PropertyNames/InternedText.h"
#include "Runtime/Shaders/ReadLockScope.h"

namespace
{
const char* const kNoninit = "<noninit>";

// The map holds every interned text, builtin names included; the list holds
// the ordinary ones, so that list index = id. Both point at the same copies,
// which the map owns.
struct NameTable
{
    typedef std::map<const char*, int32_t, InternedTextLess, stl_allocator<std::pair<const char* const, int32_t>, kMemShader> > NameMap;

    NameMap map;
    dynamic_array<const char*> list{ kMemDynamicArray };
};

struct PendingName
{
    Varnith::FastPropertyName* slot;
    const char* name;
};

// Names of static initialisers, queued until the table exists. Constant-
// initialised, so it is usable whatever the order in which units start.
struct PendingQueue
{
    PendingName* entries;
    size_t count;
    size_t capacity;
};

std::atomic<NameTable*> s_Table{ nullptr };
ReadWriteSpinLock s_Lock;
PendingQueue s_Pending = { nullptr, 0, 0 };

// Stores both pointers as they are, so the slot must outlive the queue as well as the name. Room
// grows from 512 entries to 1024, 2048 and so on.
void QueuePendingName(Varnith::FastPropertyName* slot, const char* name)
{
    if (s_Pending.count == s_Pending.capacity)
    {
        const size_t capacity = s_Pending.capacity == 0 ? 512 : 2 * s_Pending.capacity;
        PendingName* grown = static_cast<PendingName*>(
            MallocWithLabel(capacity * sizeof(PendingName), alignof(PendingName), kMemShader, kAllocateOptionNone, __FILE__, __LINE__));
        if (grown == nullptr)
            return; // the allocator has reported it; the slot stays unnamed
        if (s_Pending.count != 0)
            memcpy(grown, s_Pending.entries, s_Pending.count * sizeof(PendingName));
        FreeWithLabel(s_Pending.entries, kMemShader);
        s_Pending.entries = grown;
        s_Pending.capacity = capacity;
    }
    s_Pending.entries[s_Pending.count++] = PendingName{ slot, name };
}

// The caller holds s_Lock, for reading or for writing. id is left untouched when the name is not
// found.
bool FindInterned(const NameTable& table, const char* name, int32_t* id)
{
    NameTable::NameMap::const_iterator it = table.map.find(name);
    if (it == table.map.end())
        return false;
    *id = it->second;
    return true;
}

// Packs the kind into the top two bits and the index below: vector 10 becomes 0x4000000A. Vectors
// are searched first, then matrices, then textures, so the first table that knows the name
// decides.
int32_t FindBuiltinId(const char* name)
{
    int32_t index;
    if (FindBuiltinVectorParam(name, &index))
        return static_cast<int32_t>(Varnith::FastPropertyName::kBuiltinVectorBits | static_cast<uint32_t>(index));
    if (FindBuiltinMatrixParam(name, &index))
        return static_cast<int32_t>(Varnith::FastPropertyName::kBuiltinMatrixBits | static_cast<uint32_t>(index));
    if (FindBuiltinTextureParam(name, &index))
        return static_cast<int32_t>(Varnith::FastPropertyName::kBuiltinTextureBits | static_cast<uint32_t>(index));
    return -1;
}

// Returns the same id for equal texts on every thread, or -1 for the reserved name and when memory
// runs out. A name already known costs only a read lock.
int32_t Intern(NameTable& table, const char* name)
{
    if (strcmp(name, kNoninit) == 0)
        return -1;
    int32_t id;
    {
        ReadLockScope read(s_Lock);
        if (FindInterned(table, name, &id))
            return id;
    }
    // The builtin tables never change after start: searched without the lock.
    const int32_t builtinId = FindBuiltinId(name);
    // Allocated before the write lock is taken, to keep the time under it short.
    char* copy = CopyInternedText(name);
    if (copy == nullptr)
        return -1;

    ReadWriteSpinLock::ScopedWrite write = s_Lock.LockWrite();
    // Another thread may have added the name between the two locks, so it is looked up again; the
    // spare copy is then dropped.
    if (FindInterned(table, name, &id))
    {
        FreeInternedText(copy);
        return id;
    }
    // Builtin names go into the map alone, so they use up no list index and ordinary ids stay
    // dense.
    if (builtinId != -1)
    {
        table.map.emplace(copy, builtinId);
        return builtinId;
    }
    // Room is secured before anything is stored, so a failed growth leaves the list and the map in
    // step.
    if (!table.list.reserve(table.list.size() + 1))
    {
        FreeInternedText(copy);
        return -1;
    }
    id = static_cast<int32_t>(table.list.size());
    table.list.push_back(copy);
    table.map.emplace(copy, id);
    return id;
}
}

namespace Varnith
{
void FastPropertyName::Init(const char* name)
{
    NameTable* table = s_Table.load(std::memory_order_acquire);
    if (table == nullptr)
    {
        QueuePendingName(this, name);
        return;
    }
    index = Intern(*table, name);
}

const char* FastPropertyName::GetName() const
{
    // Must come before the switch: -1 has both top bits set and would pass for a texture id.
    if (index == -1)
        return kNoninit;
    const uint32_t bits = static_cast<uint32_t>(index);
    const int32_t builtinIndex = static_cast<int32_t>(bits & kIndexMask);
    switch (bits & kKindMask)
    {
        case kBuiltinVectorBits: return GetBuiltinVectorParamName(builtinIndex);
        case kBuiltinMatrixBits: return GetBuiltinMatrixParamName(builtinIndex);
        case kBuiltinTextureBits: return GetBuiltinTextureParamName(builtinIndex);
        default: break;
    }
    NameTable* table = s_Table.load(std::memory_order_acquire);
    if (table == nullptr)
        return kNoninit;
    // The list may be reallocated by a writer, so it is read under the lock. The text returned
    // outlives the lock because the copies stay put until clean-up.
    ReadLockScope read(s_Lock);
    return static_cast<size_t>(index) < table->list.size() ? table->list[static_cast<size_t>(index)] : kNoninit;
}

uint32_t FastPropertyName::HashName(const char* name)
{
    return CRCDone(CRCFeed(CRCBegin(), name, strlen(name))) & 0x0FFFFFFFu;
}

void FastPropertyName::FindByHash(uint32_t hash)
{
    index = -1;
    NameTable* table = s_Table.load(std::memory_order_acquire);
    if (table == nullptr)
        return;
    ReadLockScope read(s_Lock);
    // The map is ordered by text, not by hash, so every entry is hashed again. The loop does not
    // stop at a match, as a later one replaces it.
    for (NameTable::NameMap::const_iterator it = table->map.begin(); it != table->map.end(); ++it)
    {
        if (HashName(it->first) == hash)
            index = it->second;
    }
}

// Call it only once the table exists: the id is read straight back from the slot, which Init fills
// at once only then.
int32_t MakeFastPropertyName(const char* name)
{
    FastPropertyName slot;
    slot.Init(name);
    return slot.index;
}
}

void InitFastPropertyNames(void*)
{
    if (s_Table.load(std::memory_order_acquire) != nullptr)
        return;
    // Comes before the first Intern, which searches these tables.
    InitializeBuiltinShaderParamNames();
    NameTable* table = NewWithLabel<NameTable>(kMemShader);
    if (table == nullptr)
        return;
    // The release store pairs with the acquire loads, so a thread that sees the pointer also sees
    // a finished table.
    s_Table.store(table, std::memory_order_release);
    // The list is still empty, so this takes index 0 and the queued names follow.
    Intern(*table, "");
    for (size_t i = 0; i < s_Pending.count; ++i)
        s_Pending.entries[i].slot->index = Intern(*table, s_Pending.entries[i].name);
    FreeWithLabel(s_Pending.entries, kMemShader);
    s_Pending = PendingQueue{ nullptr, 0, 0 };
}

void CleanupFastPropertyNames(void*)
{
    // The pointer is taken away first, so later calls find no table instead of one being freed.
    NameTable* table = s_Table.exchange(nullptr, std::memory_order_acq_rel);
    if (table != nullptr)
    {
        // Walking the map reaches builtin texts too, which the list lacks. The list shares its
        // pointers with the map and must not free them again.
        for (NameTable::NameMap::iterator it = table->map.begin(); it != table->map.end(); ++it)
            FreeInternedText(const_cast<char*>(it->first));
        table->map.clear();
        DeleteWithLabel(table, kMemShader);
    }
    CleanupBuiltinShaderParamNames();
}
