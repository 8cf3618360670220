#include "Runtime/Serialization/Transfer/BasicStreamedReader.h"

namespace StreamedReading
{
    int32_t ReadPPtr(CachedReader& cursor, bool swap, bool fromSerializedFile)
    {
        // The pair crosses the block edge or is cut short by the range's
        // end: both words with one bounds test when they lie in the range,
        // else word by word, keeping the words before the range's end.
        uint8_t pair[kPPtrByteSize];
        if (!cursor.ReadWithinBounds(pair, sizeof(pair)))
        {
            cursor.Read(pair, sizeof(int32_t));
            cursor.Read(pair + sizeof(int32_t), sizeof(int64_t));
        }
        return InstanceIDOfPair(pair, swap, fromSerializedFile);
    }

    void ReadTypelessBytes(CachedReader& cursor, uint32_t byteCount, void* buffer)
    {
        if (buffer != nullptr)
            cursor.Read(buffer, byteCount);
        else
            cursor.Skip(byteCount);
        cursor.Align4();
    }
}
