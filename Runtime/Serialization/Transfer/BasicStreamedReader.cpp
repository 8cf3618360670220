#include "Runtime/Serialization/Transfer/BasicStreamedReader.h"
#include <cstring>
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"

namespace StreamedReading
{
    int32_t ReadPPtr(CachedReader& cursor, bool swap, bool fromSerializedFile)
    {
        int32_t fileID = 0;
        int64_t pathID = 0;
        // Both words with one bounds test: straight from the block when the
        // pair lies in it, else through a buffer (across a block edge); a
        // pair the range cuts short is read word by word, keeping the words
        // before the range's end.
        uint8_t buffer[sizeof(fileID) + sizeof(pathID)];
        const uint8_t* pair = cursor.TakeInBlock(sizeof(buffer));
        if (pair == nullptr && cursor.ReadWithinBounds(buffer, sizeof(buffer)))
            pair = buffer;
        if (pair != nullptr)
        {
            memcpy(&fileID, pair, sizeof(fileID));
            memcpy(&pathID, pair + sizeof(fileID), sizeof(pathID));
        }
        else
        {
            cursor.Read(&fileID, sizeof(fileID));
            cursor.Read(&pathID, sizeof(pathID));
        }
        if (swap)
        {
            SwapEndianBytes(fileID);
            SwapEndianBytes(pathID);
        }
        return fromSerializedFile ? TranslateFileIDAndPathIDToInstanceID(fileID, pathID) : fileID;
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
