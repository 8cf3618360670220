#include "Runtime/Objects/BaseClasses/Object.h"
#include <algorithm>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

Object::Object(MemoryLabel label)
    : m_InstanceID(0)
    , m_Bits((static_cast<uint32_t>(label) & kMemoryLabelMask) | (kUnassignedTypeIndex << kTypeIndexShift))
    , m_EventList(nullptr)
    , m_ScriptingObject()
{
}

Object::~Object() {}
void Object::CleanupBeforeDestroy() {}
void Object::AwakeAfterLoad(AwakeFromLoadMode) {}
void Object::AwakeAfterLoadThreaded() {}
void Object::CheckConsistency() {}
void Object::Reset() {}
void Object::ContextualReset() {}

const TypeRecord* Object::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Object::GetStaticTypeRecord()
{
    return &TypeRecords::Object;
}

const char* Object::GetName() const
{
    return "";
}

void Object::SetName(const char*) {}

bool Object::ShouldIgnoreInUnusedAssetScan() const
{
    return false;
}

void Object::SetHideFlags(uint32_t flags)
{
    m_Bits = (m_Bits & ~(kHideFlagsMask << kHideFlagsShift)) | ((flags & kHideFlagsMask) << kHideFlagsShift);
}

int64_t Object::GetMemoryUsage() const
{
    return 0;
}

void Object::SetScriptWrapper(ScriptingObjectPtr wrapper)
{
    if (wrapper != nullptr)
    {
        // A handle still held would otherwise never be freed.
        m_ScriptingObject.Release();
        m_ScriptingObject.AcquireStrong(wrapper);
        return;
    }
    if (!m_ScriptingObject.HasHandle())
        return;
    Scripting::SetWrapperNativePtr(m_ScriptingObject.GetTarget(), nullptr);
    m_ScriptingObject.Release();
}

bool Object::HasInstanceTypeTree() const
{
    return false;
}

// Object has no serialized fields.
void Object::SerializeStreamedWrite(StreamedWriter&) {}
void Object::SerializeStreamedRead(StreamedReader&) {}
void Object::SerializeRemapPPtrs(PPtrRemapper&) {}
// A class that stores no field still names itself: its tree is the root
// field alone, so files written with trees hold a well-formed entry for it.
void Object::SerializeTypeTree(TypeTreeGenerator& generator)
{
    generator.BeginField("Base", GetTypeRecord()->className, this, 0);
    generator.EndField();
}
void Object::SerializeStreamedReadSwapped(SwappedStreamedReader&) {}
void Object::SerializeSafeRead(SafeReader&) {}
void Object::EmptyHook() {}

// Before start-up and after shut-down there is no map to insert into.
static void InsertWithoutLock(Object* object)
{
    if (InstanceIDMap* map = GetInstanceIDMap())
        map->Insert(object);
}

void Object::AssignTypeIndex()
{
    // A record that is not numbered leaves the index unassigned, which no
    // type test accepts.
    const uint32_t index = GetTypeRecord()->runtimeTypeIndex;
    const uint32_t stored = index < kUnassignedTypeIndex ? index : kUnassignedTypeIndex;
    m_Bits = (m_Bits & ((1u << kTypeIndexShift) - 1)) | (stored << kTypeIndexShift);
}

Object* Object::Produce(const TypeRecord* type, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    if (type == nullptr || type->factory == nullptr)
        return nullptr;
    Object* object = type->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID == 0)
    {
        if (mode == kCreateObjectDefaultNoLock)
            AllocateAndAssignInstanceIDNoLock(object);
        else
            AllocateAndAssignInstanceID(object);
        return object;
    }

    object->m_InstanceID = instanceID;
    object->AssignTypeIndex();
    if (mode == kCreateObjectDefaultNoLock)
        InsertWithoutLock(object);
    else if (mode != kCreateObjectFromNonMainThread)
        InsertInInstanceIDMap(object);
    return object;
}

Object* Object::AllocateAndAssignInstanceID(Object* object)
{
    InstanceIDMapLock lock;
    return AllocateAndAssignInstanceIDNoLock(object);
}

Object* Object::AllocateAndAssignInstanceIDNoLock(Object* object)
{
    object->m_InstanceID = AllocateNextLowestInstanceID();
    AssignTypeIndexAndInsert(object);
    return object;
}

void Object::AssignTypeIndexAndInsert(Object* object)
{
    object->AssignTypeIndex();
    InsertWithoutLock(object);
}

void Object::InsertInInstanceIDMap(Object* object)
{
    InstanceIDMapLock lock;
    InsertWithoutLock(object);
}

namespace
{
    // Walks the map under the instance-ID lock: the loading thread inserts
    // under it, and an insertion may rebuild the bucket array. Nothing is
    // called while the lock is held beyond appending to out.
    template<class Collect>
    void CollectObjectsOfType(const TypeRecord* type, Collect collect)
    {
        if (type == nullptr)
            return;
        InstanceIDMapLock lock;
        const InstanceIDMap* map = GetInstanceIDMap();
        if (map == nullptr)
            return;
        for (const auto& entry : *map)
            if (entry.second->IsDerivedFrom(type))
                collect(entry);
    }
}

void Object::FindObjectsOfType(const TypeRecord* type, dynamic_array<Object*>& out, bool sorted)
{
    CollectObjectsOfType(type, [&out](const auto& entry) { out.push_back(entry.second); });
    if (sorted)
        std::sort(out.begin(), out.end(), [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

void Object::FindInstanceIDsOfType(const TypeRecord* type, dynamic_array<int32_t>& out, bool sorted)
{
    CollectObjectsOfType(type, [&out](const auto& entry) { out.push_back(entry.first); });
    if (sorted)
        std::sort(out.begin(), out.end());
}

Object* AbstractObjectFactory(MemoryLabel, ObjectCreationMode)
{
    return nullptr;
}

int32_t GetInstanceIDOffsetInNativeObject()
{
    // Object is not standard-layout (it has a virtual table), but its header
    // layout is fixed and the compiler places the field at a constant offset.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return static_cast<int32_t>(offsetof(Object, m_InstanceID));
#pragma GCC diagnostic pop
}
