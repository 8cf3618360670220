/*
 * Writes raw byte blocks and object references into the cached writer.
 */
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"

void StreamedWriter::TransferTypelessBytes(uint32_t byteCount, const void* buffer)
{
    if (byteCount != 0)
        m_Cache.Write(buffer, byteCount);
    Align();
}

void StreamedWriter::TransferPPtr(int32_t& instanceID)
{
    const FileIDAndPathID reference = NeedsInstanceIDRemapping()
        ? TranslateInstanceIDToFileIDAndPathID(instanceID)
        : FileIDAndPathID{ instanceID, 0 };
    // Both words are written in either mode, so a reference takes the same space with or without
    // remapping.
    Write(reference.m_FileID);
    Write(reference.m_PathID);
}
