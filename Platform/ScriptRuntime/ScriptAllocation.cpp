#include "Platform/ScriptRuntime/ScriptAllocation.h"

#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"

void ConstructPlainScriptObject(void* memory);
void NoteScriptMemoryForPhaseOne(const void* memory, size_t size);

void* AllocateScriptMemory(size_t size)
{
    void* memory = ScriptHeap::Allocate(size);
    if (memory == nullptr)
        RaiseOutOfMemoryException();
    NoteScriptMemoryForPhaseOne(memory, size);
    return memory;
}

ScriptObject* AllocateScriptObject(const ScriptClass* klass, size_t size)
{
    void* memory = AllocateScriptMemory(size);
    ConstructPlainScriptObject(memory);
    ScriptObject* object = static_cast<ScriptObject*>(memory);
    SetScriptObjectClass(object, klass);
    return object;
}

ScriptObject* NewObjectWithoutConstructor(const ScriptClass* klass)
{
    if (klass == nullptr || klass->construct == nullptr)
        return nullptr;
    if (klass->IsValueType())
    {
        // A box: the plain header, then the value's phase 1 at byte 16.
        ScriptObject* box = AllocateScriptObject(klass, static_cast<size_t>(klass->instanceSize));
        klass->construct(box);
        return box;
    }
    void* memory = AllocateScriptMemory(static_cast<size_t>(klass->instanceSize));
    klass->construct(memory);
    ScriptObject* object = static_cast<ScriptObject*>(memory);
    SetScriptObjectClass(object, klass);
    return object;
}
