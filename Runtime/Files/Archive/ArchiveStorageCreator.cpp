/*
 * Packs added bytes into an archive file and describes them in its tables. BeginBlock fixes how
 * the next bytes are packed, AddData cuts them into chunks or feeds them to a stream, and the
 * packed bytes go to the output straight away while their sizes gather in m_BlocksInfo. A header
 * flag set in Create picks the layout, and IsDirectMode asks for it at the later forks. Calls run
 * Create, BeginBlock, AddData, Finish; AddNode only records ranges and fits anywhere between
 * Create and Finish. Finish writes the tables and then the header, whose sizes are known only by
 * then.
 */
#include "Runtime/Files/Archive/ArchiveStorageCreator.h"
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Files/Archive/BigEndianStream.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Files/FileUtilities.h"

namespace
{
// Only a starting value: BeginBlock replaces m_Level before any data can be compressed.
const uint32_t kDefaultLevel = 5;
// Room for the output of one CompressStream call, 131072 bytes. A stream that yields more takes
// further turns of the loop in WriteStreamed.
const uint32_t kStreamOutputSize = 0x20000;
const uint64_t kCreatorCopyPieceSize = 0x8000;
// Finish clears these seven bits of the header flags. The block-info-at-end flag, 0x80, lies above
// them and so survives.
const uint32_t kCreatorLowFlagBits = 0x7F;

core::string TemporaryPath(const core::string& path)
{
    return path + core::string(".tmp");
}
}

ArchiveStorageCreator::ArchiveStorageCreator()
    : m_UncompressedTotal(0)
    , m_StoredTotal(0)
    , m_DataStart(0)
    , m_CRC(0)
    , m_Level(kDefaultLevel)
    , m_BlockSize(0)
    , m_Compressor(nullptr)
    , m_StreamContext(nullptr)
    , m_Input(kMemDynamicArray)
    , m_OutputBuffer(kMemDynamicArray)
    , m_CurrentBlock{ 0, 0, 0 }
    , m_BlockBegun(false)
{
}

ArchiveStorageCreator::~ArchiveStorageCreator()
{
    // Bytes still waiting in m_Input are not written here; a partial chunk reaches the file only
    // through EndBlock, which BeginBlock and Finish also call.
    ReleaseCompressor();
    m_Output.Close();
}

// The format gets a single argument, m_Path, which is the final path even while the output is the
// temporary file. Messages that need another name or more values are formatted where they arise.
void ArchiveStorageCreator::Error(const char* format) const
{
    ErrorString(FormatString(format, m_Path.c_str()).c_str());
}

void ArchiveStorageCreator::ReleaseCompressor()
{
    // The context goes first because releasing it needs the compressor that made it.
    if (m_Compressor != nullptr && m_StreamContext != nullptr)
        m_Compressor->ReleaseStreamContext(m_StreamContext);
    m_StreamContext = nullptr;
    // Reached with a null pointer as well, for example from the destructor when no block ever
    // needed a compressor.
    DestroyCompressor(m_Compressor, kMemFile);
    m_Compressor = nullptr;
}

bool ArchiveStorageCreator::ReserveHeader(const core::string& path)
{
    // Growing the file to the header's length and seeking to its end makes the next write land
    // right behind the gap. Finish later seeks back to 0 and fills the gap, so the header's length
    // must not change in between.
    if (!m_Output.SetLength(GetHeaderLength(m_Header)) || !m_Output.Seek(0, kSeekEnd))
    {
        ErrorString(FormatString("Unable to reserve header in the archive file: '%s'", path.c_str()).c_str());
        return false;
    }
    return true;
}

bool ArchiveStorageCreator::Create(const core::string& path, bool useTemporaryFile)
{
    m_Path = path;
    m_NodeNames.clear();
    m_BlocksInfo.blocks.clear();
    memset(m_BlocksInfo.hash, 0, sizeof(m_BlocksInfo.hash));
    m_Nodes.clear();
    m_UncompressedTotal = m_StoredTotal = 0;
    // Must be set before any data arrives, since IsDirectMode reads this flag to decide whether
    // the CRC is fed and how Finish lays out the file.
    m_Header.flags = useTemporaryFile ? (m_Header.flags & ~kArchiveFlagBlockInfoAtEnd) : (m_Header.flags | kArchiveFlagBlockInfoAtEnd);
    // Direct mode leaves this at 0 throughout, which is the value Finish then hands out.
    m_CRC = useTemporaryFile ? CRCBegin() : 0;
    const core::string outputPath = useTemporaryFile ? TemporaryPath(path) : path;
    if (!m_Output.OpenPath(outputPath.c_str(), kFileModeWrite))
    {
        ErrorString(FormatString("Unable to open archive file for writing: '%s'", outputPath.c_str()).c_str());
        return false;
    }
    // The temporary file gets no header gap. It holds stored data from its first byte, so its
    // length can be compared with m_StoredTotal when it is copied.
    return useTemporaryFile || ReserveHeader(outputPath);
}

bool ArchiveStorageCreator::BeginBlock(bool streamed, uint32_t compressionType, uint32_t level, uint64_t blockSize)
{
    // m_BlockBegun stays set after EndBlock, so this also runs when the caller has already ended
    // the block. With no bytes waiting, the chunked path then adds nothing.
    if (m_BlockBegun && !EndBlock(true))
        return false;
    // A compressor of the same type is kept for the next block, but a stream context serves one
    // streamed block only. A change of type drops both, so type none leaves m_Compressor null and
    // the data is stored as it is.
    if (m_Compressor != nullptr && (m_Compressor->GetCompressionType() != compressionType || streamed))
    {
        const bool keep = m_Compressor->GetCompressionType() == compressionType;
        if (m_StreamContext != nullptr)
            m_Compressor->ReleaseStreamContext(m_StreamContext);
        m_StreamContext = nullptr;
        if (!keep)
            ReleaseCompressor();
    }
    m_BlockSize = blockSize;
    m_Level = level;
    if (compressionType != kCompressionNone && m_Compressor == nullptr)
    {
        m_Compressor = CreateCompressor(compressionType, kMemFile);
        if (m_Compressor == nullptr)
            return false;
    }
    if (streamed && m_Compressor != nullptr && !m_Compressor->CreateStreamContext(m_StreamContext, level))
        return false;
    // The flags act as a template for all blocks cut until the next BeginBlock. A streamed block
    // of type none carries just the streamed bit.
    m_CurrentBlock = { 0, 0, uint16_t((compressionType & kBlockFlagCompressionMask) | (streamed ? kBlockFlagStreamed : 0)) };
    m_BlockBegun = true;
    return true;
}

void ArchiveStorageCreator::EmptyInput()
{
    // The array either owns bytes copied in by AddData or refers to the caller's memory through
    // assign_external, and the two cases are emptied differently.
    if (m_Input.owns_data())
        m_Input.clear();
    else
        m_Input.clear_dealloc();
}

bool ArchiveStorageCreator::AddData(const void* data, uint64_t size)
{
    if (!m_BlockBegun)
    {
        Error("BeginBlock must be called before adding any data to the archive '%s'!");
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (m_CurrentBlock.IsStreamed())
    {
        if (!m_Input.empty())
        {
            Error("Compression buffer must not be used for the streamed block!");
            return false;
        }
        // A block's size is 32-bit: data beyond it continues in a new block.
        while (size != 0)
        {
            // Never 0 here: a piece that fills the room is written with finish set, which appends
            // the block and resets its size. Each turn therefore makes progress, and the piece
            // fits the 32-bit size in WriteStreamed.
            const uint64_t room = UINT32_MAX - m_CurrentBlock.uncompressedSize;
            const uint64_t piece = size < room ? size : room;
            m_Input.assign_external(const_cast<uint8_t*>(bytes), const_cast<uint8_t*>(bytes) + piece);
            if (!WriteStreamed(piece == room))
                return false;
            bytes += piece;
            size -= piece;
        }
        return true;
    }
    while (size != 0)
    {
        const uint64_t wanted = m_BlockSize - m_Input.size();
        const uint64_t piece = size < wanted ? size : wanted;
        // A full chunk is compressed from the caller's memory without a copy. With 300000 bytes
        // and a block size of 131072, two chunks go this way and the last 37856 bytes are copied
        // to wait for more data or EndBlock.
        if (m_Input.empty() && piece >= m_BlockSize)
            m_Input.assign_external(const_cast<uint8_t*>(bytes), const_cast<uint8_t*>(bytes) + piece);
        else
        {
            const size_t start = m_Input.size();
            m_Input.resize_uninitialized(start + piece);
            // The size is checked because the resize may fail to get memory, and the copy below
            // would then write past the array.
            if (m_Input.size() != start + piece)
                return false;
            memcpy(m_Input.data() + start, bytes, piece);
        }
        bytes += piece;
        size -= piece;
        if (m_Input.size() == m_BlockSize && !CompressChunk())
            return false;
    }
    return true;
}

bool ArchiveStorageCreator::WriteOutput(const void* data, uint64_t size)
{
    if (size == 0)
        return true;
    uint64_t written = 0;
    // A short write counts as a failure, because block sizes and totals assume that all bytes
    // arrived.
    return m_Output.Write(size, data, written) && written == size;
}

void ArchiveStorageCreator::AppendCurrentBlock(uint16_t flags)
{
    StorageBlock block = m_CurrentBlock;
    block.flags = flags;
    m_BlocksInfo.blocks.push_back(block);
    // Only the sizes are reset. The flags stay, so the next chunk starts from the type asked for
    // in BeginBlock.
    m_CurrentBlock.uncompressedSize = m_CurrentBlock.compressedSize = 0;
}

bool ArchiveStorageCreator::CompressChunk()
{
    if (m_Input.empty())
        return true;
    const uint32_t size = uint32_t(m_Input.size());
    // The checksum covers the bytes before compression, so it does not depend on the type or
    // level.
    if (!IsDirectMode())
        m_CRC = CRCFeed(m_CRC, m_Input.data(), size);
    const uint8_t* output = m_Input.data();
    uint32_t outputSize = size;
    uint32_t type = m_CurrentBlock.CompressionType();
    if (m_Compressor != nullptr)
    {
        m_OutputBuffer.resize_uninitialized(size);
        uint32_t compressedSize = size;
        // The output gets no more room than the input, and a result that is not smaller is
        // discarded. Such a chunk is stored raw and marked as type none, as is one the compressor
        // fails on.
        if (m_OutputBuffer.size() == size && m_Compressor->Compress(m_Input.data(), size, m_OutputBuffer.data(), compressedSize, m_Level) && compressedSize < size)
        {
            output = m_OutputBuffer.data();
            outputSize = compressedSize;
        }
        else
            type = kCompressionNone;
    }
    if (!WriteOutput(output, outputSize))
    {
        Error("Failed to write compressed chunk to the archive '%s'!");
        return false;
    }
    EmptyInput();
    m_UncompressedTotal += size;
    m_StoredTotal += outputSize;
    m_CurrentBlock.uncompressedSize += size;
    m_CurrentBlock.compressedSize += outputSize;
    // The type actually used goes into this entry alone; after a raw chunk the next one is tried
    // with the compressor again.
    AppendCurrentBlock(uint16_t((m_CurrentBlock.flags & ~kBlockFlagCompressionMask) | type));
    return true;
}

bool ArchiveStorageCreator::WriteStreamed(bool finish)
{
    const uint32_t size = uint32_t(m_Input.size());
    if (!IsDirectMode() && size != 0)
        m_CRC = CRCFeed(m_CRC, m_Input.data(), size);
    uint64_t produced = 0;
    if (m_Compressor != nullptr)
    {
        m_OutputBuffer.resize_uninitialized(kStreamOutputSize);
        if (m_OutputBuffer.size() != kStreamOutputSize)
            return false;
        // All input first, then, when finishing, flush until nothing comes.
        uint32_t offset = 0;
        bool more = true;
        while (more)
        {
            uint32_t offered = size - offset;
            uint32_t piece = kStreamOutputSize;
            // CompressStream changes offered to the bytes it took and piece to the bytes it gave,
            // so this must be decided before the call.
            const bool flushing = finish && offered == 0;
            if (!m_Compressor->CompressStream(m_StreamContext, m_Input.data() + offset, offered, m_OutputBuffer.data(), piece, flushing)
                || (!flushing && offered == 0 && piece == 0))
            {
                Error("Failed to compress stream when creating archive '%s'!");
                return false;
            }
            if (!WriteOutput(m_OutputBuffer.data(), piece))
            {
                Error("Failed to write compressed stream to the archive '%s'!");
                return false;
            }
            offset += offered;
            produced += piece;
            // For 1000 bytes with finish set, a call that takes them all leaves offset at 1000 but
            // was no flush, so the loop goes on. It ends after a flushing call that gives 0 bytes.
            more = offset < size || (finish && (!flushing || piece != 0));
        }
    }
    else
    {
        if (!WriteOutput(m_Input.data(), size))
        {
            Error("Failed to write compressed stream to the archive '%s'!");
            return false;
        }
        produced = size;
    }
    EmptyInput();
    m_UncompressedTotal += size;
    m_StoredTotal += produced;
    m_CurrentBlock.uncompressedSize += size;
    m_CurrentBlock.compressedSize += uint32_t(produced);
    // Ending a block that received no data, or one already appended, leaves no empty entry in the
    // table.
    if (finish && m_CurrentBlock.uncompressedSize != 0)
        AppendCurrentBlock(m_CurrentBlock.flags);
    return true;
}

bool ArchiveStorageCreator::EndBlock(bool finish)
{
    if (!m_BlockBegun)
    {
        Error("BeginBlock must be called before adding any data to the archive '%s'!");
        return false;
    }
    // The finish argument matters to streams only; in chunked mode the waiting bytes become a
    // shorter block either way.
    return m_CurrentBlock.IsStreamed() ? WriteStreamed(finish) : CompressChunk();
}

bool ArchiveStorageCreator::AddNode(const core::string& path, uint32_t flags, uint64_t offset, uint64_t size)
{
    if (!m_NodeNames.insert(std::make_pair(path, m_Nodes.size())).second)
    {
        ErrorString(FormatString("Node '%s' already exists in the archive", path.c_str()).c_str());
        return false;
    }
    // An empty range overlaps nothing.
    for (const ArchiveNode& node : m_Nodes)
    {
        // Ranges are half open. Against a node at 0 of size 100, one at 50 overlaps since 50 <
        // 100, while one at 100 merely touches it and passes.
        if (size != 0 && node.size != 0 && node.offset < offset + size && offset < node.offset + node.size)
        {
            ErrorString(FormatString("Node '%s' overlaps with existing node '%s' in the archive", path.c_str(), node.path.c_str()).c_str());
            return false;
        }
    }
    m_Nodes.push_back(ArchiveNode{ offset, size, flags, path });
    return true;
}

bool ArchiveStorageCreator::CopyTemporaryData(const core::string& temporaryPath)
{
    FileAccessor source;
    if (!source.OpenPath(temporaryPath.c_str(), kFileModeRead))
    {
        Error("Unable to open temporary archive file for reading: '%s'");
        return false;
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.resize_uninitialized(kCreatorCopyPieceSize);
    uint64_t copied = 0;
    uint64_t read = 0;
    // The loop stops alike at the end of the file and on a failed read or write. Only the
    // comparison of copied with m_StoredTotal below tells them apart.
    while (buffer.size() == kCreatorCopyPieceSize && source.Read(kCreatorCopyPieceSize, buffer.data(), read) && read != 0 && WriteOutput(buffer.data(), read))
        copied += read;
    source.Close();
    if (copied != m_StoredTotal)
    {
        Error("Copying data failed when creating archive file: '%s'");
        return false;
    }
    // Deleted only once the whole copy is confirmed; after a failed copy the temporary file
    // remains.
    DeleteFileOrDirectory(temporaryPath);
    return true;
}

bool ArchiveStorageCreator::Finish(uint32_t* crc)
{
    // Fails too when BeginBlock was never called, so an archive needs at least one begun block,
    // even an empty one.
    if (!EndBlock(true))
    {
        Error("Unable to process final block of to archive file: '%s'");
        return false;
    }
    const uint64_t headerLength = GetHeaderLength(m_Header);
    const core::string temporaryPath = TemporaryPath(m_Path);
    if (!IsDirectMode())
    {
        if (!m_Output.Close())
        {
            ErrorString(FormatString("Failed to close temporary archive file: '%s'", temporaryPath.c_str()).c_str());
            return false;
        }
        if (!m_Output.OpenPath(m_Path.c_str(), kFileModeWrite))
        {
            Error("Unable to open final archive file for writing: %s");
            return false;
        }
        // From here m_Output is the final file, positioned behind its header gap, and the stored
        // data sits in the closed temporary file.
        if (!ReserveHeader(m_Path))
            return false;
        m_CRC = CRCDone(m_CRC);
    }

    dynamic_array<uint8_t> section(kMemTempAlloc);
    BigEndianWriter sectionWriter(section);
    // In direct mode this lands behind the data already written; otherwise it comes right after
    // the header gap, and the data follows in CopyTemporaryData.
    WriteBlocksInfoAndDirectory(sectionWriter, m_BlocksInfo, m_Nodes);
    const uint64_t blocksInfoSize = GetWrittenBlocksInfoSize(m_BlocksInfo.blocks.size(), m_Nodes);
    if (section.size() != blocksInfoSize || blocksInfoSize > UINT32_MAX || !WriteOutput(section.data(), section.size()))
    {
        Error("Unable to write directory to archive file: '%s'");
        return false;
    }
    m_Header.flags = (m_Header.flags & ~kCreatorLowFlagBits) | kArchiveFlagDirectoryInBlockInfo;
    // Both sizes are equal because the section is written uncompressed, which the cleared low flag
    // bits also record.
    m_Header.compressedBlocksInfoSize = m_Header.uncompressedBlocksInfoSize = uint32_t(blocksInfoSize);
    m_Header.size = headerLength + blocksInfoSize + m_StoredTotal;

    if (!IsDirectMode() && !CopyTemporaryData(temporaryPath))
        return false;
    if (!m_Output.Seek(0, kSeekBegin))
    {
        Error("Unable to seek archive file: '%s'");
        return false;
    }
    dynamic_array<uint8_t> header(kMemTempAlloc);
    BigEndianWriter headerWriter(header);
    WriteArchiveHeader(headerWriter, m_Header);
    // A header longer than the gap would overwrite the bytes behind it, so the length is checked
    // before writing.
    if (header.size() != headerLength || !WriteOutput(header.data(), header.size()))
    {
        Error("Unable to write header to archive file: '%s'");
        return false;
    }
    const uint64_t fileSize = m_Output.Size();
    // Compares the sum of the parts with the real file, which catches a part that is missing or
    // written twice.
    if (fileSize != m_Header.size)
    {
        ErrorString(FormatString("Mismatching archive size: '%s'. Expected %llu, got %llu", m_Path.c_str(),
            static_cast<unsigned long long>(m_Header.size), static_cast<unsigned long long>(fileSize)).c_str());
        return false;
    }
    if (!m_Output.Close())
    {
        Error("Failed to close archive file: '%s'");
        return false;
    }
    m_DataStart = headerLength + blocksInfoSize;
    // Set only on success; after a failure the caller's variable keeps its old value.
    if (crc != nullptr)
        *crc = m_CRC;
    return true;
}
