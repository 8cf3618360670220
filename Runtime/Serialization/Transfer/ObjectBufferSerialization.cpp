/*
 * Runs an object's own streamed overrides over a byte array, through a cached writer on a memory
 * sink or a cached reader on a memory source. In both directions the cursor is bound before the
 * object's pass and closed after it, and a mismatch only logs an error with the object's instance
 * ID.
 */
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"

void WriteObjectToBuffer(Object& object, dynamic_array<uint8_t>& buffer, uint32_t flags)
{
    buffer.clear_dealloc();
    MemoryCacheWriter sink(buffer);
    StreamedWriter writer(flags);
    writer.GetCachedWriter().InitWrite(sink);
    object.SerializeStreamedWrite(writer);
    // Taken before completion, while buffer.size() is compared only after it, so the array's final
    // length is checked against what the pass wrote.
    const uint64_t written = writer.GetCachedWriter().GetPosition();
    const bool completed = writer.GetCachedWriter().CompleteWriting();
    if (!completed || written != buffer.size())
        ErrorString("Error while writing serialized data.", object.GetInstanceID());
}

void ReadObjectFromBuffer(Object& object, dynamic_array<uint8_t>& buffer, uint32_t flags)
{
    MemoryCacheReader source(buffer);
    StreamedReader reader(flags, object.GetMemoryLabel());
    CachedReader& cursor = reader.GetCachedReader();
    cursor.InitRead(source, 0, buffer.size());
    object.SerializeStreamedRead(reader);
    const uint64_t end = cursor.End();
    // A read past the array leaves the cursor where the data ended, out of
    // bounds, so that flag reports it as well as a position past the end.
    if (end > buffer.size() || cursor.IsOutOfBounds())
        ErrorString("Error while reading serialized data.", object.GetInstanceID());
}
