/*
 * Supplies the default GetAddressOfMemory for sinks, which logs an error and returns null.
 */
#include "Runtime/Serialization/CacheReaders/CacheWriterBase.h"
#include "Runtime/Core/Logging/LogAssert.h"

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
