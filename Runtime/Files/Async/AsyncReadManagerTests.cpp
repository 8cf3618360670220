#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/Memory/MemoryFileSystem.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Local files in a fresh temporary folder, read through the one manager,
// whose file cache starts empty.
struct AsyncReadFixture : testing::Test
{
    AsyncReadFixture()
    {
        strcpy(folder, "/tmp/TarvoAsyncReadXXXXXX");
        EXPECT_NE(nullptr, mkdtemp(folder));
        CloseAll();
    }

    ~AsyncReadFixture() override
    {
        CloseAll();
        std::string command = std::string("rm -rf ") + folder;
        EXPECT_EQ(0, system(command.c_str()));
    }

    static void CloseAll()
    {
        AsyncReadCommand close;
        close.kind = AsyncReadCommand::kKindCloseAllFiles;
        AsyncReadRequest(close);
        AsyncReadWaitForCompletion(close);
        EXPECT_EQ(AsyncReadCommand::kStatusDone, close.status);
    }

    std::string MakeFile(int index)
    {
        const std::string path = std::string(folder) + "/file" + std::to_string(index);
        FILE* file = fopen(path.c_str(), "wb");
        const std::string content = "content " + std::to_string(index);
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
        return path;
    }

    // Reads the first 9 bytes; the status, and the text when it succeeded.
    static std::string Read(const std::string& path, int32_t* status = nullptr)
    {
        char buffer[9] = {};
        AsyncReadCommand command;
        command.path = path.c_str();
        command.buffer = buffer;
        command.size = sizeof(buffer);
        AsyncReadRequest(command);
        AsyncReadWaitForCompletion(command);
        if (status != nullptr)
            *status = command.status;
        return command.status == AsyncReadCommand::kStatusDone ? std::string(buffer, sizeof(buffer)) : "<failed>";
    }

    char folder[32];
};
}

TEST_F(AsyncReadFixture, TenFilesStayOpenAndTheLeastRecentlyUsedIsEvicted)
{
    std::string paths[11];
    for (int i = 0; i < 11; ++i)
    {
        paths[i] = MakeFile(i);
        EXPECT_EQ(("content " + std::to_string(i)).substr(0, 9), Read(paths[i]));
    }
    unlink(paths[0].c_str());
    unlink(paths[10].c_str());

    LogCapture log;
    // The eleventh is still open; the first was closed to make room for it.
    EXPECT_EQ("content 1", Read(paths[10]));
    int32_t status = 0;
    EXPECT_EQ("<failed>", Read(paths[0], &status));
    EXPECT_EQ(AsyncReadCommand::kStatusFailed, status);
    log.ExpectMessage("Could not open file " + paths[0] + " for read", kLogTypeError);

    // Once closed, a deleted file can't be read any more.
    AsyncReadCloseCachedFile(paths[10].c_str());
    EXPECT_EQ("<failed>", Read(paths[10], &status));
    EXPECT_EQ(AsyncReadCommand::kStatusFailed, status);
    log.ExpectMessage("Could not open file " + paths[10] + " for read", kLogTypeError);

    // Closing a path that is not cached is no failure.
    AsyncReadCloseCachedFile("/not/cached");
}

TEST_F(AsyncReadFixture, ShortReadsAndOversizedRequestsFail)
{
    const std::string path = MakeFile(1);
    char buffer[16];
    memset(buffer, 0xAB, sizeof(buffer));
    struct Case
    {
        uint64_t offset;
        uint64_t size;
        int32_t status;
    };
    const Case cases[] = {
        { 0, 9, AsyncReadCommand::kStatusDone },
        { 5, 4, AsyncReadCommand::kStatusDone },
        { 5, 5, AsyncReadCommand::kStatusFailed },  // one byte short
        { 100, 1, AsyncReadCommand::kStatusFailed }, // beyond the end
        { 0, uint64_t(1) << 31, AsyncReadCommand::kStatusFailed },
        { 0, ~uint64_t(0), AsyncReadCommand::kStatusFailed },
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " size " << c.size);
        AsyncReadCommand command;
        command.path = path.c_str();
        command.buffer = buffer;
        command.offset = c.offset;
        command.size = c.size;
        AsyncReadRequest(command);
        AsyncReadWaitForCompletion(command);
        EXPECT_EQ(c.status, command.status);
    }
    // The refused sizes never reached the buffer.
    memset(buffer, 0xAB, sizeof(buffer));
    AsyncReadCommand huge;
    huge.path = path.c_str();
    huge.buffer = buffer;
    huge.size = uint64_t(1) << 31;
    AsyncReadRequest(huge);
    AsyncReadWaitForCompletion(huge);
    for (char byte : buffer)
        EXPECT_EQ(static_cast<char>(0xAB), byte);

    AsyncReadCommand unknownKind;
    unknownKind.kind = 7;
    AsyncReadRequest(unknownKind);
    AsyncReadWaitForCompletion(unknownKind);
    EXPECT_EQ(AsyncReadCommand::kStatusFailed, unknownKind.status);
}

TEST(AsyncReadManager, WaitingOnANewOrCompletedRequestReturnsAtOnce)
{
    AsyncReadCommand command;
    EXPECT_EQ(AsyncReadCommand::kStatusNotQueued, command.status);
    EXPECT_EQ(nullptr, command.userData);
    AsyncReadWaitForCompletion(command);
    EXPECT_FALSE(command.waiting);

    command.kind = AsyncReadCommand::kKindCloseFile;
    AsyncReadRequest(command);
    AsyncReadWaitForCompletion(command);
    EXPECT_EQ(AsyncReadCommand::kStatusDone, command.status);
    AsyncReadWaitForCompletion(command);
    EXPECT_FALSE(command.waiting);
}

namespace
{
// Holds the reader thread inside Open until released; the open then fails.
class HoldingFileSystem : public MemoryFileSystem
{
public:
    HoldingFileSystem() : MemoryFileSystem("hold:/") {}

    bool Open(FileSystemEntry&, FileOpenMode, uint32_t) override
    {
        entered.Signal();
        released.WaitForSignal();
        return false;
    }

    Semaphore entered;
    Semaphore released;
};
}

TEST(AsyncReadManager, ShutdownFailsQueuedRequestsAndWakesTheirWaiters)
{
    HoldingFileSystem holder;
    ASSERT_TRUE(GetFileSystem()->Mount(&holder));
    LogCapture log;
    AsyncReadManager* manager = NewWithLabel<AsyncReadManager>(kMemFile);

    char buffer[4];
    AsyncReadCommand held;
    held.path = "hold:/held";
    held.buffer = buffer;
    held.size = sizeof(buffer);
    manager->Request(held);
    holder.entered.WaitForSignal();

    // Queued behind the held one, each with a thread waiting for it.
    const int kQueued = 3;
    AsyncReadCommand queued[kQueued];
    Thread waiters[kQueued];
    struct Waiter
    {
        AsyncReadManager* manager;
        AsyncReadCommand* command;
    } waiterData[kQueued];
    for (int i = 0; i < kQueued; ++i)
    {
        queued[i].path = "hold:/queued";
        queued[i].buffer = buffer;
        queued[i].size = sizeof(buffer);
        manager->Request(queued[i]);
        waiterData[i] = Waiter{ manager, &queued[i] };
        waiters[i].Run([](void* data) -> void* {
            Waiter* waiter = static_cast<Waiter*>(data);
            waiter->manager->WaitForCompletion(*waiter->command);
            return nullptr;
        }, &waiterData[i]);
    }

    // Shutdown starts while the reader is still held: the waiters are woken
    // before it joins the reader.
    Thread destroyer;
    destroyer.Run([](void* data) -> void* {
        DeleteWithLabel(static_cast<AsyncReadManager*>(data), kMemFile);
        return nullptr;
    }, manager);
    for (int i = 0; i < kQueued; ++i)
    {
        waiters[i].WaitForExit(false);
        EXPECT_EQ(AsyncReadCommand::kStatusFailed, queued[i].status);
    }
    EXPECT_EQ(AsyncReadCommand::kStatusQueued, held.status);

    holder.released.Signal();
    destroyer.WaitForExit(false);
    EXPECT_EQ(AsyncReadCommand::kStatusFailed, held.status);
    log.ExpectMessage("Could not open file hold:/held for read", kLogTypeError);
    GetFileSystem()->Unmount(&holder);
}

namespace
{
// One thread's share of the concurrent reads: each read checks its bytes.
struct ConcurrentReader
{
    std::string path;
    int seed;
    int failures = 0;
    std::atomic<bool> finished{ false };
};

void* ReadManyTimes(void* data)
{
    ConcurrentReader& reader = *static_cast<ConcurrentReader*>(data);
    const int kReads = 300;
    for (int i = 0; i < kReads; ++i)
    {
        const uint64_t offset = uint64_t(reader.seed * 7919 + i * 104729) % 4000;
        unsigned char buffer[64];
        AsyncReadCommand command;
        command.path = reader.path.c_str();
        command.buffer = buffer;
        command.size = sizeof(buffer);
        command.offset = offset;
        AsyncReadRequest(command);
        // Now and then the file is closed behind the reads: the next read
        // reopens it.
        if (i % 37 == reader.seed)
            AsyncReadCloseCachedFile(reader.path.c_str());
        AsyncReadWaitForCompletion(command);
        bool correct = command.status == AsyncReadCommand::kStatusDone;
        for (uint64_t b = 0; correct && b < sizeof(buffer); ++b)
            correct = buffer[b] == static_cast<unsigned char>((offset + b) % 251);
        reader.failures += correct ? 0 : 1;
    }
    reader.finished = true;
    return nullptr;
}
}

// Waiters may serve their own requests while the reader thread serves
// others': every read still gets its own bytes and every waiter returns.
TEST_F(AsyncReadFixture, ConcurrentWaitersEachGetTheirOwnBytes)
{
    const std::string path = std::string(folder) + "/pattern";
    {
        std::string bytes(4096, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i % 251);
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    const int kThreads = 4;
    ConcurrentReader readers[kThreads];
    Thread threads[kThreads];
    for (int t = 0; t < kThreads; ++t)
    {
        readers[t].path = path;
        readers[t].seed = t + 1;
        threads[t].Run(ReadManyTimes, &readers[t]);
    }
    // A lost wake-up would leave a waiter asleep for good: fail, don't hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool allFinished = false;
    while (!allFinished && std::chrono::steady_clock::now() < deadline)
    {
        allFinished = true;
        for (const ConcurrentReader& reader : readers)
            allFinished = allFinished && reader.finished;
        if (!allFinished)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!allFinished)
    {
        ADD_FAILURE() << "a waiter did not return within 60 seconds";
        std::abort();
    }
    for (int t = 0; t < kThreads; ++t)
    {
        threads[t].WaitForExit(false);
        EXPECT_EQ(0, readers[t].failures) << "thread " << t;
    }
}

namespace
{
// Records the order in which the reads reach the file system. The read of
// "order:/held" holds its server inside Open until released. Every open
// fails, so the reads complete without touching their buffers.
class RecordingFileSystem : public MemoryFileSystem
{
public:
    RecordingFileSystem() : MemoryFileSystem("order:/") {}

    bool Open(FileSystemEntry& entry, FileOpenMode, uint32_t) override
    {
        const std::string path = entry.path;
        {
            std::lock_guard<std::mutex> lock(mutex);
            opened.push_back(path);
        }
        if (path == "order:/held")
        {
            entered.Signal();
            released.WaitForSignal();
        }
        return false;
    }

    std::mutex mutex;
    std::vector<std::string> opened;
    Semaphore entered;
    Semaphore released;
};

struct OrderWaiter
{
    AsyncReadCommand* command;
};
}

// Reads queued behind one being served keep their order whoever serves them:
// the thread serving, a waiter that takes over from it, or the reader
// thread taking what that waiter left queued with nobody waiting for it.
TEST(AsyncReadManager, QueuedReadsAreServedInOrderAndWithoutAWaiter)
{
    RecordingFileSystem recorder;
    ASSERT_TRUE(GetFileSystem()->Mount(&recorder));
    LogCapture log;
    char buffer[4];
    const int kQueued = 8;
    AsyncReadCommand held;
    AsyncReadCommand queued[kQueued];
    std::vector<std::string> expected = { "order:/held" };
    FinishWithin(60, "the ordered reads", [&] {
        held.path = "order:/held";
        held.buffer = buffer;
        held.size = sizeof(buffer);
        AsyncReadRequest(held);
        ASSERT_TRUE(recorder.entered.WaitForSignal(30000000u));
        for (int i = 0; i < kQueued; ++i)
        {
            queued[i].path = ("order:/" + std::to_string(i)).c_str();
            queued[i].buffer = buffer;
            queued[i].size = sizeof(buffer);
            AsyncReadRequest(queued[i]);
            expected.push_back(queued[i].path.c_str());
        }
        // A waiter for a read in the middle comes while the held one is
        // being served.
        OrderWaiter waiterData{ &queued[kQueued / 2] };
        Thread waiter;
        waiter.Run([](void* data) -> void* {
            AsyncReadWaitForCompletion(*static_cast<OrderWaiter*>(data)->command);
            return nullptr;
        }, &waiterData);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        recorder.released.Signal();
        waiter.WaitForExit(false);
        // Nobody waits for the last ones: they are served all the same.
        while (queued[kQueued - 1].status == AsyncReadCommand::kStatusQueued)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_EQ(AsyncReadCommand::kStatusFailed, held.status);
    for (const AsyncReadCommand& command : queued)
        EXPECT_EQ(AsyncReadCommand::kStatusFailed, command.status);
    {
        std::lock_guard<std::mutex> lock(recorder.mutex);
        EXPECT_EQ(expected, recorder.opened);
    }
    for (const std::string& path : expected)
        log.ExpectMessage("Could not open file " + path + " for read", kLogTypeError);
    GetFileSystem()->Unmount(&recorder);
}
