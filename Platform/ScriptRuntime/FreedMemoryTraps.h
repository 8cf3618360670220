#pragma once
// Freed-memory traps: while on, a slot the collector frees is filled with a
// pattern and kept out of use until the next collection, so that a stale raw
// pointer to a freed object fails loudly instead of reading (or corrupting) a
// new object. The pattern's header is a vtable whose every entry stops the
// program and the freed-object class, which the null rule, type tests and
// (in debug and sanitizer builds) every Ref access reject with the same
// message; the rest of the slot holds bytes that are no valid address.
// On by default in debug and sanitizer builds and when the runtime starts in
// stress mode; release builds reuse freed slots at once.

class ScriptClass;

namespace ScriptRuntime
{
    void SetFreedMemoryTraps(bool enabled);
    bool AreFreedMemoryTrapsEnabled();
    // The setting the runtime starts with.
    bool AreFreedMemoryTrapsOnByDefault();
}

// The class in the header of a quarantined slot.
const ScriptClass* GetFreedObjectClass();
// Stops the program: a freed script object was used.
[[noreturn]] void TrapFreedObjectUse();
