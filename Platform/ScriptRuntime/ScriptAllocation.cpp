/*
 * Hands out script memory and runs phase 1 in it, without any Ctor. All paths go through
 * AllocateScriptMemory, which checks thread access, tells the heap what sweeping must do and notes
 * the block for the Ref checks. The class is set once the header has been constructed.
 */
#include "Platform/ScriptRuntime/ScriptAllocation.h"

#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Runtime/Core/Logging/LogAssert.h"

void ConstructPlainScriptObject(void* memory);
void NoteScriptMemoryForPhaseOne(const void* memory, size_t size);

void* AllocateScriptMemory(size_t size, const ScriptClass* klass)
{
    CheckScriptAccess("allocated a script object");
    // Recorded with the slot at allocation: a class with both a destroy function and a finalizer
    // gets both bits, a plain one gets 0.
    const uint8_t sweepWork = (klass->destroy != nullptr ? ScriptHeap::kSweepDestroy : 0) |
        (klass->HasFlag(kScriptClassFinalizable) ? ScriptHeap::kSweepFinalize : 0);
    void* memory = ScriptHeap::Allocate(size, sweepWork);
    if (memory == nullptr)
        RaiseOutOfMemoryException();
    // Has to come before phase 1, whose Ref members then pass the inline range test.
    NoteScriptMemoryForPhaseOne(memory, size);
    return memory;
}

ScriptObject* AllocateScriptObject(const ScriptClass* klass, size_t size)
{
    void* memory = AllocateScriptMemory(size, klass);
    ConstructPlainScriptObject(memory);
    ScriptObject* object = static_cast<ScriptObject*>(memory);
    SetScriptObjectClass(object, klass);
    return object;
}

ScriptObject* NewObjectWithoutConstructor(const ScriptClass* klass)
{
    // Abstract classes and arrays have no construct function, so callers must expect null.
    if (klass == nullptr || klass->construct == nullptr)
        return nullptr;
    if (klass->IsValueType())
    {
        // A box: the plain header, then the value's phase 1 at byte 16.
        ScriptObject* box = AllocateScriptObject(klass, static_cast<size_t>(klass->instanceSize));
        klass->construct(box);
        return box;
    }
    void* memory = AllocateScriptMemory(static_cast<size_t>(klass->instanceSize), klass);
    klass->construct(memory);
    ScriptObject* object = static_cast<ScriptObject*>(memory);
    SetScriptObjectClass(object, klass);
    return object;
}

void ScriptConstruction::ReportSkippedBase(const ScriptClass* klass, const ScriptClass* base)
{
    // The dot appears only when there is a namespace: "Game.Door", but plain "Door" without one.
    const core::string text = core::string("Constructing ") + klass->nameSpace + (klass->nameSpace[0] != 0 ? "." : "") + klass->name +
        " skipped the constructor of its base class " + base->name + ", which has no parameterless Ctor";
    ErrorString(text.c_str());
}
