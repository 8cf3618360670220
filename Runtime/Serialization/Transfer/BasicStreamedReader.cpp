#include "Runtime/Serialization/Transfer/BasicStreamedReader.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"

namespace StreamedReading
{
    int32_t ReadPPtr(CachedReader& cursor, bool swap, bool fromSerializedFile)
    {
        int32_t fileID = 0;
        int64_t pathID = 0;
        cursor.Read(&fileID, sizeof(fileID));
        cursor.Read(&pathID, sizeof(pathID));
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
