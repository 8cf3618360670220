#pragma once
// Object: the root of every engine class that is created by class, loaded
// from a serialized file, found by instance ID and destroyed. Every instance
// begins with the header below; derived classes append their fields.
#include <cstddef>
#include <cstdint>
#include <new>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Objects/Types/TypeRecord.h"

// The serialization kinds behind the six serialize operations.
class StreamedWriter;
class StreamedReader;
class PPtrRemapper;
class TypeTreeGenerator;
class SwappedStreamedReader;
class SafeReader;

struct EventCallbackNode;
// Called with (user data, object, event type).
typedef void (*ObjectEventCallback)(void* userData, Object* object, int32_t eventType);

// Event types the object model raises itself.
enum ObjectEventType : int32_t
{
    kObjectWillBeDestroyed = 2
};

// Modes of Object::AwakeAfterLoad used by the object model.
enum AwakeFromLoadMode : int32_t
{
    kDefaultAwakeFromLoad = 0,
    kDidLoadFromDisk = 3,
    kInstantiateOrCreateFromCodeAwakeFromLoad = 4,
    kActivateAwakeFromLoad = 8
};

class Object
{
public:
    // Every class's constructor runs this first: no instance ID, no events,
    // no script wrapper, type index unassigned.
    explicit Object(MemoryLabel label);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Called after the object left the instance-ID map and before its
    // instance ID is cleared.
    virtual void CleanupBeforeDestroy();
    virtual void AwakeAfterLoad(AwakeFromLoadMode mode);
    // Runs on the loading thread right after the object's data was read.
    virtual void AwakeAfterLoadThreaded();
    virtual void CheckConsistency();
    virtual void Reset();
    virtual void ContextualReset();
    // Every class returns its own record.
    virtual const TypeRecord* GetTypeRecord() const;
    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    virtual bool ShouldIgnoreInUnusedAssetScan() const;
    // Keeps the low 7 bits; the other header bits stay.
    virtual void SetHideFlags(uint32_t flags);
    // Bytes of run-time memory beyond the object itself.
    virtual int64_t GetMemoryUsage() const;
    // Non-null: holds the wrapper through a strong handle. Null: unlinks the
    // wrapper (it then sees its object as destroyed) and frees the handle.
    virtual void SetScriptWrapper(ScriptingObjectPtr wrapper);
    virtual bool HasInstanceTypeTree() const;
    virtual void SerializeStreamedWrite(StreamedWriter& writer);
    virtual void SerializeStreamedRead(StreamedReader& reader);
    virtual void SerializeRemapPPtrs(PPtrRemapper& remapper);
    virtual void SerializeTypeTree(TypeTreeGenerator& generator);
    virtual void SerializeStreamedReadSwapped(SwappedStreamedReader& reader);
    virtual void SerializeSafeRead(SafeReader& reader);
    virtual void EmptyHook();

    static const TypeRecord* GetStaticTypeRecord();

    // Creates an object of the class through its factory and identifies it:
    // instanceID 0 takes the next runtime ID. Mode kCreateObjectDefault
    // takes the instance-ID lock, kCreateObjectDefaultNoLock expects the
    // caller to hold it, kCreateObjectFromNonMainThread keeps a given ID out
    // of the map until the object is published. Null for a null type, one
    // without factory, or a failed factory. Reset and AwakeAfterLoad are the
    // caller's business.
    static Object* Produce(const TypeRecord* type, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode);

    // Under the instance-ID lock: takes the next runtime ID, stores it and
    // the type index, and maps the object.
    static Object* AllocateAndAssignInstanceID(Object* object);
    // The same; the caller holds the lock.
    static Object* AllocateAndAssignInstanceIDNoLock(Object* object);
    // Publishes an object whose instance ID the loader set: stores the type
    // index and maps it (caller holds the lock).
    static void AssignTypeIndexAndInsert(Object* object);
    // Maps the object under the instance-ID lock.
    static void InsertInInstanceIDMap(Object* object);

    // Flag bit 0 set: a map lookup under the lock, then the objects the
    // loading thread has read but not published. Clear: PPtr resolution.
    static Object* IDToPointerThreadSafe(int32_t instanceID, uint32_t flags);

    // Appends every live object of the type (derived classes included) to
    // out, which keeps what it held; sorted orders all of out by ascending
    // instance ID. Safe against insertions by the loading thread.
    static void FindObjectsOfType(const TypeRecord* type, dynamic_array<Object*>& out, bool sorted);
    static void FindInstanceIDsOfType(const TypeRecord* type, dynamic_array<int32_t>& out, bool sorted);

    // First half of destruction: fires and frees the events, leaves the map,
    // runs CleanupBeforeDestroy, clears the ID and unlinks the wrapper.
    // Caller holds the instance-ID lock.
    static void PreDestroy(Object* object);

    int32_t GetInstanceID() const { return m_InstanceID; }
    MemoryLabel GetMemoryLabel() const { return static_cast<MemoryLabel>(m_Bits & kMemoryLabelMask); }
    uint32_t GetHideFlags() const { return (m_Bits >> kHideFlagsShift) & kHideFlagsMask; }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent) { m_Bits = persistent ? (m_Bits | kPersistentBit) : (m_Bits & ~kPersistentBit); }
    // kUnassignedTypeIndex until the object has an instance ID.
    uint32_t GetRuntimeTypeIndex() const { return m_Bits >> kTypeIndexShift; }
    // The whole packed header word.
    uint32_t GetObjectBits() const { return m_Bits; }
    // The type itself or a class derived from it.
    bool IsDerivedFrom(const TypeRecord* type) const
    {
        return GetRuntimeTypeIndex() - type->runtimeTypeIndex < type->descendantCount;
    }

    const ScriptingObjectHandle& GetScriptingObjectHandle() const { return m_ScriptingObject; }

    // Event callbacks; the list is built, changed and invoked on the main
    // thread. AddEvent puts the new callback first.
    void AddEvent(ObjectEventCallback callback, void* userData);
    // Removes the first node of the pair; nothing when absent.
    void RemoveEvent(ObjectEventCallback callback, void* userData);
    bool HasEvent(ObjectEventCallback callback, void* userData) const;
    // Calls every callback in the list when the call starts; callbacks
    // removed meanwhile are skipped, callbacks added meanwhile wait for the
    // next call.
    void InvokeEvent(int32_t eventType);

    static constexpr uint32_t kUnassignedTypeIndex = 0x7FF;

private:
    static constexpr uint32_t kMemoryLabelMask = 0x7FF;
    static constexpr uint32_t kHideFlagsShift = 13;
    static constexpr uint32_t kHideFlagsMask = 0x7F;
    static constexpr uint32_t kPersistentBit = 1u << 20;
    static constexpr uint32_t kTypeIndexShift = 21;

    void AssignTypeIndex();
    // Releases every node (fired by destruction) and empties the list.
    void ReleaseAllEvents();

    friend int32_t GetInstanceIDOffsetInNativeObject();

    int32_t m_InstanceID;
    uint32_t m_Bits;
    EventCallbackNode* m_EventList;
    ScriptingObjectHandle m_ScriptingObject;
};

// The factory of a concrete class T: allocates T (alignment 16) under the
// label and constructs it with (label, mode); null when memory ran out.
template<class T>
Object* ObjectFactoryOf(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = MallocWithLabel(sizeof(T), 16, label, kAllocateOptionMayFail, __FILE__, __LINE__);
    return memory != nullptr ? new (memory) T(label, mode) : nullptr;
}

// The factory of an abstract class: no instances.
Object* AbstractObjectFactory(MemoryLabel label, ObjectCreationMode mode);

// The byte offset of the instance ID inside every native object (the field
// after the virtual table pointer); the script layer reads IDs through it.
int32_t GetInstanceIDOffsetInNativeObject();
