#include "Platform/ScriptRuntime/FreedMemoryTraps.h"

#include <cstring>
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/RefChecks.h"
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"

namespace
{
    // Not a canonical address on any 64-bit target we run on: a word of the
    // pattern used as a pointer faults.
    constexpr unsigned char kFreedByte = 0xDB;
    // Covers virtual functions at indexes 0 to 255; a script class with more needs a larger table.
    constexpr size_t kTrapVtableEntries = 256;

    bool s_Enabled = false;

    void TrapVirtualCall() { TrapFreedObjectUse(); }

    struct TrapVtable
    {
        // Offset to top and type info, then the virtual functions.
        void* prefix[2] = { nullptr, nullptr };
        void (*entries[kTrapVtableEntries])();

        TrapVtable()
        {
            for (void (*&entry)() : entries)
                entry = &TrapVirtualCall;
        }
    };

    const TrapVtable& GetTrapVtable()
    {
        static const TrapVtable s_Vtable;
        return s_Vtable;
    }

    void FillFreedSlot(void* memory, size_t size)
    {
        memset(memory, kFreedByte, size);
        void** header = static_cast<void**>(memory);
        // Points at entries, not at prefix: an object's vtable pointer addresses the first virtual
        // function, with the offset and type info just before it. Written after the memset, which
        // would erase it.
        header[0] = const_cast<void (**)()>(GetTrapVtable().entries);
        header[1] = const_cast<ScriptClass*>(GetFreedObjectClass());
    }
}

const ScriptClass* GetFreedObjectClass()
{
    static const ScriptClass* const s_Class = [] {
        ScriptClass* klass = NewScriptClass("<freed object>", "", "", nullptr, kScriptClassAbstract);
        klass->instanceSize = 16;
        klass->isAlive = [](const ScriptObject*) -> bool { TrapFreedObjectUse(); };
        return klass;
    }();
    return s_Class;
}

void TrapFreedObjectUse()
{
    ScriptRefChecks::StopForRule("A freed script object was used: a raw pointer or reference to a script object outlived its last Ref "
        "(keep every reference in a Ref, a handle or a ScriptPin)");
}

namespace ScriptRuntime
{
    bool AreFreedMemoryTrapsOnByDefault()
    {
#if !defined(NDEBUG) || defined(TARVO_SANITIZE)
        return true;
#else
        return IsStressMode();
#endif
    }

    void SetFreedMemoryTraps(bool enabled)
    {
        if (enabled)
        {
            // Both are built before the callback is installed, so the first freed slot does not
            // have to create a class in the middle of a free.
            GetFreedObjectClass();
            GetTrapVtable();
        }
        s_Enabled = enabled;
        ScriptHeap::SetQuarantine(enabled ? &FillFreedSlot : nullptr);
    }

    bool AreFreedMemoryTrapsEnabled() { return s_Enabled; }
}
