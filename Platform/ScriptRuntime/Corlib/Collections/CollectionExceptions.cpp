#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"

namespace CollectionErrors
{
    void RaiseModifiedDuringEnumeration()
    {
        Raise(New<InvalidOperationException>(String::NewFromUTF8("Collection was modified; enumeration operation may not execute.")));
    }

    void RaiseEnumerationNotRunning()
    {
        Raise(New<InvalidOperationException>(String::NewFromUTF8("Enumeration has either not started or has already finished.")));
    }

    void RaiseEmpty(const char* message)
    {
        Raise(New<InvalidOperationException>(String::NewFromUTF8(message)));
    }

    void RaiseKeyNotFound()
    {
        Raise(New<KeyNotFoundException>(String::NewFromUTF8("The given key was not present in the dictionary.")));
    }

    void RaiseDuplicateKey()
    {
        Raise(New<ArgumentException>(String::NewFromUTF8("An item with the same key has already been added.")));
    }

    void RaiseOutOfRange(const char* paramName)
    {
        Raise(New<ArgumentOutOfRangeException>(String::NewFromUTF8("Index was out of range. Must be non-negative and less than the size of the collection."),
            String::NewFromUTF8(paramName)));
    }

    void RaiseNotSupported()
    {
        Raise(New<NotSupportedException>(String::NewFromUTF8("Specified method is not supported.")));
    }

    void RaiseNoDefaultOrder()
    {
        Raise(New<InvalidOperationException>(String::NewFromUTF8("Failed to compare two elements in the array.")));
    }

    void CheckRange(int32_t index, int32_t count, int32_t size)
    {
        if (index < 0)
            RaiseOutOfRange("index");
        if (count < 0)
            RaiseOutOfRange("count");
        if (size - index < count)
            Raise(New<ArgumentException>(String::NewFromUTF8("Offset and length were out of bounds for the array or count is greater than the number of elements from index to the end of the source collection.")));
    }
}
