#pragma once
// Turns an archive arriving as a byte stream (a download) into a file. The
// bytes go into a ring buffer; once the header and block-info section are
// there a reader is made on the stream and the listener chooses the output
// (SetupOutput). The archive is then either copied unchanged or decompressed
// block by block and recompressed by an archive writer. Threaded, a worker
// does the processing and the feeder waits for room once the output is set;
// unthreaded, everything runs inside Feed and Finish.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"

class ArchiveStorageConverter;
class ArchiveStorageCreator;
class ArchiveStorageReader;
class FileAccessor;
class MemoryFile;
class RingBufferMemoryFileData;

// Called on the processing thread (the worker when threaded).
class IArchiveStorageConverterListener
{
public:
    virtual ~IArchiveStorageConverterListener() {}
    // The reader exists: choose the output here with SetupOutput. False
    // stops the conversion.
    virtual bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;
    // The nodes are known. False stops the conversion.
    virtual bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;
};

class ArchiveStorageConverter
{
public:
    ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded);
    // Stops blocking and joins the worker before anything is freed.
    ~ArchiveStorageConverter();
    ArchiveStorageConverter(const ArchiveStorageConverter&) = delete;
    ArchiveStorageConverter& operator=(const ArchiveStorageConverter&) = delete;

    // Unthreaded: 0 done, 1 more input needed, -1 failure. Threaded: 0
    // accepted, -1 once the worker failed or the bytes could not be taken.
    int Feed(const void* data, uint64_t size);
    // From OnHeaderRead: the output file and its compression (0 or 2) and
    // block size. False before the reader exists or once an output exists.
    bool SetupOutput(const core::string& path, uint32_t compressionType, uint32_t blockSize);
    // After the last Feed: processes what is left on the calling thread and
    // finishes the output. crc receives 0: no output mode computes one.
    bool Finish(uint32_t* crc);

    // Null until the directory is ready.
    const ArchiveNodes* GetNodes() const;
    // The source's total-size field; 0 before the reader exists.
    uint64_t GetArchiveSize() const;
    // The size once rewritten; 0 before the reader exists.
    uint64_t GetEstimatedOutputSize() const;
    // 0 before the reader exists, 1 once everything was handed over.
    float GetProgress() const;
    void SetThreadPriority(int32_t priority);

    RingBufferMemoryFileData& GetStream() { return *m_Stream; }

private:
    static void* WorkerEntry(void* converter);
    void RunWorker();
    void StopWorker();
    // 0 done, 1 more input needed, -1 failure.
    int Process();
    int TryCreateReader();
    int ProcessCopy();
    int ProcessRecompression();
    bool NeedsRecompression(uint32_t compressionType) const;
    bool FinishWriter(uint32_t* crc);

    IArchiveStorageConverterListener* m_Listener;
    RingBufferMemoryFileData* m_Stream;
    MemoryFile* m_StreamFile;
    uint64_t m_Received;
    // Unthreaded: the readable size when Process last needed more input.
    uint64_t m_ReadableAtLastWait;
    std::atomic<ArchiveStorageReader*> m_Reader;
    uint64_t m_BytesNeeded;
    std::atomic<uint64_t> m_Processed;
    std::atomic<uint64_t> m_Total;
    bool m_DirectoryReported;
    FileAccessor* m_CopyOutput;
    ArchiveStorageCreator* m_Writer;
    dynamic_array<uint8_t> m_WorkBuffer;
    uint32_t m_BlockSize;
    Thread m_Worker;
    bool m_WorkerStarted;
    bool m_Threaded;
    std::atomic<bool> m_Failed;
};
