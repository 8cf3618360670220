#pragma once
// The exceptions collections raise, and the raises they share.
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"

class KeyNotFoundException : public SystemException
{
    TARVO_CLASS_NAMED(KeyNotFoundException, SystemException, "KeyNotFoundException", "System.Collections.Generic", kCorlibImageName)
public:
    KeyNotFoundException() { SetHResult(static_cast<int32_t>(0x80131577u)); }
};

class NotSupportedException : public SystemException
{
    TARVO_CLASS_NAMED(NotSupportedException, SystemException, "NotSupportedException", "System", kCorlibImageName)
public:
    NotSupportedException() { SetHResult(static_cast<int32_t>(0x80131515u)); }
};

namespace CollectionErrors
{
    // InvalidOperationException: the collection changed under an enumeration.
    [[noreturn]] void RaiseModifiedDuringEnumeration();
    // InvalidOperationException: Current read before MoveNext or after the end.
    [[noreturn]] void RaiseEnumerationNotRunning();
    // InvalidOperationException: Pop, Dequeue or Peek of an empty collection.
    [[noreturn]] void RaiseEmpty(const char* message);
    [[noreturn]] void RaiseKeyNotFound();
    // ArgumentException: Add of a key already present.
    [[noreturn]] void RaiseDuplicateKey();
    // ArgumentOutOfRangeException naming the parameter.
    [[noreturn]] void RaiseOutOfRange(const char* paramName);
    [[noreturn]] void RaiseNotSupported();
    // InvalidOperationException: Sort without a comparer of elements that
    // have no default order.
    [[noreturn]] void RaiseNoDefaultOrder();

    // Checks 0 <= index < count (or <= count when the end is allowed).
    inline void CheckIndex(int32_t index, int32_t count, const char* paramName = "index")
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(count))
            RaiseOutOfRange(paramName);
    }
    inline void CheckInsertIndex(int32_t index, int32_t count)
    {
        if (static_cast<uint32_t>(index) > static_cast<uint32_t>(count))
            RaiseOutOfRange("index");
    }
    // Checks that [index, index + count) lies within [0, size).
    void CheckRange(int32_t index, int32_t count, int32_t size);
}
