#pragma once
// Writes an archive in the current format: open it on a path, add data in
// blocks (compressed chunk by chunk, or as one stream), declare the nodes,
// finish. Direct mode writes the final file behind a reserved header and
// appends the block-info section; temporary-file mode writes the data to
// path + ".tmp" and then the final file as header, block-info section and
// the copied data, with a CRC-32 of the uncompressed data. Every failure is
// logged and answered false; nothing is rolled back.
#include <map>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/FileAccessor.h"

class ICompressor;

class ArchiveStorageCreator
{
public:
    ArchiveStorageCreator();
    // Releases the compressor and closes the output; an unfinished file
    // stays as written.
    ~ArchiveStorageCreator();
    ArchiveStorageCreator(const ArchiveStorageCreator&) = delete;
    ArchiveStorageCreator& operator=(const ArchiveStorageCreator&) = delete;

    bool Create(const core::string& path, bool useTemporaryFile);
    // Ends an open block first. Streamed blocks need a compressor that
    // streams: with the compressors here they are of type 0.
    bool BeginBlock(bool streamed, uint32_t compressionType, uint32_t level, uint64_t blockSize);
    bool AddData(const void* data, uint64_t size);
    bool EndBlock(bool finish);
    // Refuses a path already added and a range overlapping another node's.
    bool AddNode(const core::string& path, uint32_t flags, uint64_t offset, uint64_t size);
    // crc may be null; it receives 0 in direct mode.
    bool Finish(uint32_t* crc);

    const ArchiveStorageHeader& GetHeader() const { return m_Header; }
    const ArchiveBlocksInfo& GetBlocksInfo() const { return m_BlocksInfo; }
    const ArchiveNodes& GetNodes() const { return m_Nodes; }
    uint64_t GetDataStart() const { return m_DataStart; }

private:
    bool IsDirectMode() const { return (m_Header.flags & kArchiveFlagBlockInfoAtEnd) != 0; }
    bool ReserveHeader(const core::string& path);
    bool CompressChunk();
    bool WriteStreamed(bool finish);
    bool WriteOutput(const void* data, uint64_t size);
    void AppendCurrentBlock(uint16_t flags);
    void EmptyInput();
    void ReleaseCompressor();
    bool CopyTemporaryData(const core::string& temporaryPath);
    void Error(const char* format) const;

    typedef std::map<core::string, size_t, std::less<core::string>, stl_allocator<std::pair<const core::string, size_t>, kMemFile> > NodeNames;

    core::string m_Path;
    FileAccessor m_Output;
    NodeNames m_NodeNames;
    ArchiveStorageHeader m_Header;
    ArchiveBlocksInfo m_BlocksInfo;
    ArchiveNodes m_Nodes;
    uint64_t m_UncompressedTotal;
    uint64_t m_StoredTotal;
    uint64_t m_DataStart;
    uint32_t m_CRC;
    uint32_t m_Level;
    uint64_t m_BlockSize;
    ICompressor* m_Compressor;
    void* m_StreamContext;
    dynamic_array<uint8_t> m_Input;
    dynamic_array<uint8_t> m_OutputBuffer;
    StorageBlock m_CurrentBlock;
    bool m_BlockBegun;
};
