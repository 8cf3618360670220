/*
 * Builds the runtime's class records and settles the subclass questions that the inline test in
 * the header cannot. NewScriptClass links a record to its parent and copies what subclasses
 * inherit, while the ScriptClassBuilding functions supply its interface entries and reference map.
 * That map comes from running a constructor on zeroed scratch memory: while it runs, a
 * thread-local recorder is set, and RecordRefOffset turns the address of a Ref inside the block
 * into an offset.
 */
#include "Platform/ScriptRuntime/ScriptObject.h"

#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"

void NoteScriptMemoryForPhaseOne(const void* memory, size_t size);

ScriptClass::ScriptClass()
    : name(""), nameSpace(""), image(""), parent(nullptr), flags(0), instanceSize(0),
      elementClass(nullptr), elementSize(0), interfaces(kMemScriptingNativeRuntime),
      referenceOffsets(kMemScriptingNativeRuntime), construct(nullptr), destroy(nullptr),
      isAlive(nullptr), raise(nullptr), m_ArrayClass(nullptr)
{
}

ScriptClass* NewScriptClass(const char* name, const char* nameSpace, const char* image, const ScriptClass* parent, uint32_t flags)
{
    ScriptClass* klass = NewWithLabel<ScriptClass>(kMemScriptingNativeRuntime);
    klass->name = name;
    klass->nameSpace = nameSpace;
    klass->image = image;
    klass->parent = parent;
    klass->flags = flags;
    // A parent at depth 7 gives 8, which fails the check below, so m_Depth keeps its default of 8;
    // a child of that class computes 9 and stays out of the display too.
    const uint32_t depth = parent != nullptr ? parent->m_Depth + 1 : 0;
    if (depth < ScriptClass::kAncestorDisplay)
    {
        for (uint32_t i = 0; i < depth; ++i)
            klass->m_Ancestors[i] = parent->m_Ancestors[i];
        klass->m_Ancestors[depth] = klass;
        klass->m_Depth = depth;
    }
    if (parent != nullptr)
    {
        // What a subclass inherits: finalization, destruction, the null rule
        // and the interfaces (re-located on the subclass's own object).
        klass->flags |= parent->flags & (kScriptClassFinalizable | kScriptClassHasDestructor);
        klass->isAlive = parent->isAlive;
        klass->interfaces = parent->interfaces;
        klass->instanceSize = parent->instanceSize;
    }
    return klass;
}

bool ScriptClass::IsSubclassOfSlow(const ScriptClass* other, bool withInterfaces) const
{
    if (other == nullptr)
        return false;
    for (const ScriptClass* klass = this; klass != nullptr; klass = klass->parent)
        if (klass == other)
            return true;
    if (withInterfaces && other->IsInterface())
        for (const ScriptInterfaceOffset& entry : interfaces)
            if (entry.interfaceClass == other)
                return true;
    // Arrays of references are covariant in their element class.
    if (IsArray() && other->IsArray() && !elementClass->IsValueType() && !other->elementClass->IsValueType())
        return elementClass->IsSubclassOf(other->elementClass, withInterfaces);
    return false;
}

namespace
{
    struct RefRecorder
    {
        const char* base;
        size_t size;
        // Added to every recorded offset: with a bias of 16, a Ref at byte 8 of the block is
        // stored as 24.
        int32_t bias;
        dynamic_array<int32_t>* offsets;
    };

    thread_local RefRecorder* t_Recorder = nullptr;
}

namespace ScriptClassBuilding
{
    // Returns the block with the constructed object still in it, for the caller to hand to
    // FreeScratch. When the allocation fails it returns null and offsets is left as it was.
    void* RunPhaseOneInScratch(size_t size, void (*construct)(void* memory), int32_t bias, dynamic_array<int32_t>& offsets)
    {
        void* scratch = MallocWithLabel(size, 16, kMemScriptingNativeRuntime);
        if (scratch == nullptr)
            return nullptr;
        memset(scratch, 0, size);
        RefRecorder recorder{ static_cast<const char*>(scratch), size, bias, &offsets };
        // The scratch may lie where a freed object's memory was: its Refs
        // must reach the recorder, not the phase-one shortcut.
        NoteScriptMemoryForPhaseOne(nullptr, 0);
        // Kept so that a run started from inside another constructor's run gives the outer one its
        // recorder back.
        RefRecorder* outer = t_Recorder;
        t_Recorder = &recorder;
        construct(scratch);
        t_Recorder = outer;
        return scratch;
    }

    void FreeScratch(void* scratch)
    {
        FreeWithLabel(scratch, kMemScriptingNativeRuntime);
    }

    void AddInterface(ScriptClass* klass, const ScriptClass* interfaceClass, int32_t (*locate)(ScriptObject*))
    {
        // Also true when a base already brought the interface in, so an interface is listed once.
        if (!klass->IsSubclassOf(interfaceClass))
            klass->interfaces.push_back(ScriptInterfaceOffset{ interfaceClass, -1, locate });
    }

    void LocateInterfaces(ScriptClass* klass, ScriptObject* object)
    {
        for (ScriptInterfaceOffset& entry : klass->interfaces)
            entry.offset = entry.locate(object);
    }
}

// Returns true when the Ref was recorded into a class's reference map.
bool RecordRefOffset(const void* ref)
{
    RefRecorder* recorder = t_Recorder;
    if (recorder == nullptr)
        return false;
    const char* p = static_cast<const char*>(ref);
    if (p >= recorder->base && p < recorder->base + recorder->size)
        recorder->offsets->push_back(static_cast<int32_t>(p - recorder->base) + recorder->bias);
    return true;
}
