/*
 * Puts incoming archive bytes into a ring buffer and moves them on to an output file through
 * Process, a resumable step that goes as far as the readable bytes allow. Process first makes a
 * reader, lets the listener set the output up, reports the directory, and then copies or
 * recompresses, releasing input from the ring as it goes. Feed calls it directly or leaves it to a
 * worker, and Finish joins the worker before running it a last time. The reader pointer and
 * progress counters are atomic, so getters on another thread can load them meanwhile.
 */
#include "Runtime/Files/Archive/ArchiveStorageConverter.h"
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/Archive/ArchiveStorageCreator.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/BigEndianStream.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/IFileAdapter.h"
#include "Runtime/Files/Memory/MemoryFile.h"
#include "Runtime/Files/Memory/RingBufferMemoryFileData.h"

namespace
{
// The longest signature and its NUL fit in this many bytes plus one.
const uint64_t kSignatureBytes = 12;
const uint64_t kCopyPieceSize = 0x10000;
const uint32_t kRecompressionLevel = 1;
// The largest value a block's 32-bit size can hold, so that uncompressed output goes into one
// streamed block.
const uint64_t kStreamedBlockSize = 0xFFFFFFFF;
// No stream reaches this size, so the first Feed, and one after a result other than 1, goes on to
// Process.
const uint64_t kNoReadableMark = UINT64_MAX;

enum ProcessResult
{
    kProcessFailed = -1,
    kProcessDone = 0,
    kProcessNeedsInput = 1
};

// With LZ4 output, a source of LZ4HC blocks therefore passes and is copied; a single uncompressed
// block in it does not, and makes the whole archive be recompressed.
bool MatchesOutputType(uint32_t blockType, uint32_t outputType)
{
    // Both LZ4 flavours decode alike.
    if (outputType == kCompressionLz4)
        return blockType == kCompressionLz4 || blockType == kCompressionLz4HC;
    return blockType == outputType;
}
}

ArchiveStorageConverter::ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded)
    : m_Listener(listener)
    , m_Stream(RingBufferMemoryFileData::Create(kMemFile))
    , m_StreamFile(nullptr)
    , m_Received(0)
    , m_ReadableAtLastWait(kNoReadableMark)
    , m_Reader(nullptr)
    , m_BytesNeeded(0)
    , m_Processed(0)
    , m_Total(0)
    , m_DirectoryReported(false)
    , m_CopyOutput(nullptr)
    , m_Writer(nullptr)
    , m_WorkBuffer(kMemFile)
    , m_BlockSize(0)
    , m_WorkerStarted(false)
    , m_Threaded(threaded)
    , m_Failed(false)
{
    // The header and block-info section must fit whatever their size; a limit comes only with the
    // output, in SetupOutput.
    m_Stream->SetUnlimitedGrowth(true);
    // Only a worker may wait for bytes; the feeding thread itself must not.
    m_Stream->SetBlockingEnabled(threaded);
    m_StreamFile = NewWithLabel<MemoryFile>(kMemFile, kMemFile, m_Stream, kFileModeRead);
}

ArchiveStorageConverter::~ArchiveStorageConverter()
{
    // A worker waiting for bytes must wake first, or the join in StopWorker might not end.
    m_Stream->SetBlockingEnabled(false);
    StopWorker();
    DeleteWithLabel(m_CopyOutput, kMemFile);
    DeleteWithLabel(m_Writer, kMemFile);
    // The reader reads through m_StreamFile, which reads the ring, so the three go in that order.
    if (ArchiveStorageReader* reader = m_Reader.exchange(nullptr))
    {
        reader->ReleaseFile();
        reader->Release();
    }
    DeleteWithLabel(m_StreamFile, kMemFile);
    m_Stream->Release();
}

void* ArchiveStorageConverter::WorkerEntry(void* converter)
{
    static_cast<ArchiveStorageConverter*>(converter)->RunWorker();
    return nullptr;
}

void ArchiveStorageConverter::RunWorker()
{
    int result = kProcessNeedsInput;
    while (!m_Worker.IsQuitRequested())
    {
        // Taken before Process: bytes arriving while it runs make the wait below return at once.
        // Taken afterwards, they would count as seen and the worker could sleep on them.
        const uint64_t readable = m_Stream->Size();
        result = Process();
        if (result != kProcessNeedsInput)
            break;
        m_Stream->WaitForSizeAbove(readable);
    }
    // Asked to stop: Finish processes the rest on its own thread.
    if (result == kProcessNeedsInput)
        return;
    // Nobody reads any more: the feeder must never wait for room again.
    m_Stream->SetUnlimitedGrowth(true);
    if (result == kProcessFailed)
    {
        m_Failed = true;
        m_Stream->ReleaseBefore(m_Stream->Size());
    }
}

void ArchiveStorageConverter::StopWorker()
{
    // Finish and the destructor both come here; the second call finds nothing to join.
    if (!m_WorkerStarted)
        return;
    m_Worker.WaitForExit(true);
    m_WorkerStarted = false;
}

void ArchiveStorageConverter::SetThreadPriority(int32_t priority)
{
    m_Worker.SetPriority(priority);
}

int ArchiveStorageConverter::Feed(const void* data, uint64_t size)
{
    if (m_Stream->Write(m_Received, size, data) < size)
        return kProcessFailed;
    m_Received += size;
    if (!m_Threaded)
    {
        // Nothing new became readable: the answer cannot have changed.
        const uint64_t readable = m_Stream->Size();
        if (readable == m_ReadableAtLastWait)
            return kProcessNeedsInput;
        const int result = Process();
        m_ReadableAtLastWait = result == kProcessNeedsInput ? readable : kNoReadableMark;
        return result;
    }
    if (m_Failed)
        return kProcessFailed;
    if (!m_WorkerStarted)
    {
        m_WorkerStarted = true;
        m_Worker.Run(&WorkerEntry, this);
    }
    return kProcessDone;
}

// Its progress lives in members, so a call that needs input can be repeated and goes on where the
// last one stopped; once the output has everything, a further call returns 0 again.
int ArchiveStorageConverter::Process()
{
    ArchiveStorageReader* reader = m_Reader.load();
    if (reader == nullptr)
    {
        const int created = TryCreateReader();
        if (created != kProcessDone)
            return created;
        reader = m_Reader.load();
        // TryCreateReader has stored m_Reader by now, which SetupOutput requires.
        if (!m_Listener->OnHeaderRead(*this, *reader))
            return kProcessFailed;
    }
    // Asked on each call, since the old web and raw formats keep their directory in the data
    // itself and it may become ready later than the header.
    if (!m_DirectoryReported && reader->IsDirectoryReady())
    {
        m_DirectoryReported = true;
        if (!m_Listener->OnDirectoryRead(*this, *reader))
            return kProcessFailed;
    }
    if (m_CopyOutput != nullptr)
        return ProcessCopy();
    if (m_Writer != nullptr)
        return ProcessRecompression();
    // The listener must set the output up when the header is read.
    return kProcessFailed;
}

int ArchiveStorageConverter::TryCreateReader()
{
    // Runs at most once: the body returns or leaves m_BytesNeeded above 0, and later calls then
    // skip the header.
    while (m_BytesNeeded == 0)
    {
        if (m_Stream->Size() <= kSignatureBytes)
            return kProcessNeedsInput;
        // Only the bytes already there are parsed: nothing here waits.
        FileAccessor headerFile;
        headerFile.Open(MakeFileEntryForFile(kMemTempAlloc, m_StreamFile, false), kFileModeRead);
        BigEndianReader bytes(headerFile, 0);
        ArchiveStorageHeader header;
        ArchiveBlocksInfo blocksInfo;
        if (!ReadArchiveSignature(bytes, header) || header.IsLegacyArchive())
            return kProcessFailed;
        const ArchiveReadResult result = header.IsLegacyWebOrRaw() ? ReadLegacyWebHeader(bytes, header, blocksInfo) : ReadArchiveHeader(bytes, header);
        // A read that came up short only means that the header has not arrived in full; a refusal
        // is a failure.
        if (result != kArchiveReadOK)
            return result == kArchiveReadFailed ? kProcessNeedsInput : kProcessFailed;
        m_BytesNeeded = GetBytesNeededBeforeOpen(header);
        // A block-info section at the end of an archive of unknown size:
        // the stream can never be opened.
        if (m_BytesNeeded == 0)
            return kProcessNeedsInput;
    }
    // With a 40-byte header and a 100-byte section behind it, 140 bytes must be there; with the
    // section at the end, the whole archive.
    if (m_Stream->Size() < m_BytesNeeded)
        return kProcessNeedsInput;
    ArchiveStorageReader* reader = NewWithLabel<ArchiveStorageReader>(kMemFile);
    const int opened = reader->Open(MakeFileEntryForFile(kMemFile, m_StreamFile, false), 0);
    if (opened != kArchiveReadOK)
    {
        // m_BytesNeeded stays, so the next call tries again with a new reader.
        reader->Release();
        return opened == kArchiveReadFailed ? kProcessNeedsInput : kProcessFailed;
    }
    m_Processed = 0;
    m_Total = reader->GetUncompressedSize();
    // Stored last, so that a getter on another thread that sees the reader finds it opened and the
    // total set.
    m_Reader = reader;
    return kProcessDone;
}

bool ArchiveStorageConverter::SetupOutput(const core::string& path, uint32_t compressionType, uint32_t blockSize)
{
    ArchiveStorageReader* reader = m_Reader.load();
    if (reader == nullptr || m_CopyOutput != nullptr || m_Writer != nullptr)
        return false;
    if (!NeedsRecompression(compressionType))
    {
        FileAccessor* output = NewWithLabel<FileAccessor>(kMemFile);
        if (!output->OpenPath(path.c_str(), kFileModeWrite))
        {
            DeleteWithLabel(output, kMemFile);
            ErrorString(FormatString("Unable to open archive file for writing: '%s'", path.c_str()).c_str());
            return false;
        }
        m_CopyOutput = output;
        // Copying counts stored bytes, header included, in place of the uncompressed total set
        // with the reader.
        m_Total = reader->GetHeader().size;
        return true;
    }
    m_BlockSize = blockSize;
    ArchiveStorageCreator* writer = NewWithLabel<ArchiveStorageCreator>(kMemFile);
    const bool streamed = compressionType == kCompressionNone;
    if (!writer->Create(path, false) || !writer->BeginBlock(streamed, compressionType, kRecompressionLevel, streamed ? kStreamedBlockSize : blockSize))
    {
        DeleteWithLabel(writer, kMemFile);
        return false;
    }
    m_Writer = writer;
    // Unthreaded, the feeder is also the one that empties the ring, so a limit would leave it
    // waiting for itself.
    if (m_Threaded)
    {
        // Room for a few of the largest blocks, so that the reader always
        // finds a whole block while the feeder waits.
        const uint64_t bytes = std::max<uint64_t>(3 * uint64_t(reader->GetRecommendedBufferSize()), blockSize);
        m_Stream->SetUnlimitedGrowth(false);
        // With a recommended size and block size of 131072, bytes is 393216 and the limit leaves
        // room for at least 786432 bytes; the two extra blocks make up for the division rounding
        // down.
        m_Stream->RaiseBlockLimit(bytes * 2 / RingBufferMemoryFileData::kBlockSize + 2);
    }
    return true;
}

// One block that cannot be kept is enough. A compressed streamed block counts as such even when
// its type matches; an archive without blocks is copied.
bool ArchiveStorageConverter::NeedsRecompression(uint32_t compressionType) const
{
    for (const StorageBlock& block : m_Reader.load()->GetBlocksInfo().blocks)
    {
        if ((block.IsStreamed() && block.CompressionType() != kCompressionNone) || !MatchesOutputType(block.CompressionType(), compressionType))
            return true;
    }
    return false;
}

int ArchiveStorageConverter::ProcessCopy()
{
    m_WorkBuffer.resize_uninitialized(size_t(kCopyPieceSize));
    while (m_Processed < m_Total)
    {
        const uint64_t processed = m_Processed;
        const uint64_t want = std::min(m_Total - processed, kCopyPieceSize);
        uint64_t got = 0;
        if (!m_StreamFile->ReadAt(processed, want, m_WorkBuffer.data(), got) || got == 0)
            return kProcessNeedsInput;
        uint64_t written = 0;
        if (!m_CopyOutput->Write(got, m_WorkBuffer.data(), written) || written != got)
            return kProcessFailed;
        m_Processed = processed + got;
        m_Stream->ReleaseBefore(processed + got);
    }
    return kProcessDone;
}

// Works in uncompressed positions: 300000 bytes with a block size of 131072 pass as 131072, 131072
// and 37856.
int ArchiveStorageConverter::ProcessRecompression()
{
    ArchiveStorageReader* reader = m_Reader.load();
    m_WorkBuffer.resize_uninitialized(m_BlockSize);
    while (m_Processed < m_Total)
    {
        const uint64_t processed = m_Processed;
        const uint64_t want = std::min<uint64_t>(m_Total - processed, m_BlockSize);
        uint64_t got = 0;
        // A block that does not decode is corrupt, not merely incomplete.
        if (!reader->Read(processed, want, m_WorkBuffer.data(), got))
            return kProcessFailed;
        if (got == 0)
            return kProcessNeedsInput;
        if (!m_Writer->AddData(m_WorkBuffer.data(), got))
            return kProcessFailed;
        m_Processed = processed + got;
        // m_Processed counts uncompressed bytes and says nothing about the ring; the stream file's
        // position tells how far the reader has got in the stored archive.
        m_Stream->ReleaseBefore(m_StreamFile->GetPosition());
    }
    return kProcessDone;
}

bool ArchiveStorageConverter::Finish(uint32_t* crc)
{
    // Ends the input and the waiting before the worker is joined, so that it cannot sleep on bytes
    // that will not come.
    m_Stream->FinishWriting();
    m_Stream->SetBlockingEnabled(false);
    StopWorker();
    // No more input can follow, so a result of 1 counts as a failure here too.
    if (m_Failed || Process() != kProcessDone)
        return false;
    if (m_CopyOutput != nullptr)
    {
        if (!m_CopyOutput->Close())
        {
            ErrorString("Failed to close archive file after conversion");
            return false;
        }
        if (crc != nullptr)
            *crc = 0;
        return true;
    }
    return FinishWriter(crc);
}

bool ArchiveStorageConverter::FinishWriter(uint32_t* crc)
{
    const ArchiveStorageReader* reader = m_Reader.load();
    if (!reader->IsDirectoryReady())
        return false;
    // A node the writer refuses (a duplicate path, an overlapping range)
    // would leave a file out of the result: the conversion fails rather
    // than pass off an incomplete archive. Every refusal is logged first.
    bool everyNode = true;
    // Offsets carry over unchanged because recompression keeps the uncompressed stream. AddNode
    // stands left of the && so that it runs even after a refusal.
    for (const ArchiveNode& node : reader->GetNodes())
        everyNode = m_Writer->AddNode(node.path, node.flags, node.offset, node.size) && everyNode;
    return everyNode && m_Writer->Finish(crc);
}

const ArchiveNodes* ArchiveStorageConverter::GetNodes() const
{
    const ArchiveStorageReader* reader = m_Reader.load();
    return reader != nullptr && reader->IsDirectoryReady() ? &reader->GetNodes() : nullptr;
}

uint64_t ArchiveStorageConverter::GetArchiveSize() const
{
    const ArchiveStorageReader* reader = m_Reader.load();
    return reader != nullptr ? reader->GetHeader().size : 0;
}

uint64_t ArchiveStorageConverter::GetEstimatedOutputSize() const
{
    const ArchiveStorageReader* reader = m_Reader.load();
    return reader != nullptr ? GetEstimatedConvertedSize(reader->GetHeader(), reader->GetBlocksInfo(), reader->GetNodes()) : 0;
}

// The unit is stored bytes when copying and uncompressed bytes when recompressing: 131072 of
// 300000 gives about 0.44.
float ArchiveStorageConverter::GetProgress() const
{
    const uint64_t total = m_Total.load();
    if (m_Reader.load() == nullptr || total == 0)
        return 0.0f;
    return float(double(m_Processed.load()) / double(total));
}
