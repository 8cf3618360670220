// The job system beside a plain thread pool (std::thread workers over a
// mutex-and-condition-variable queue), on 1, 2 and all workers: the cost of
// scheduling and waiting for one empty job, for eight small jobs, and of a
// parallel sum over 1 M items; the sum also through oneTBB's parallel_for
// over the same ranges on as many threads. The threaded stream buffer beside the same
// traffic through a mutex-and-condition-variable ring (16-byte commands) and
// beside memcpy bandwidth (64 KB streamed payloads). Compare each job or
// stream run with its reference at the same argument.
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"

namespace
{
const uint64_t kSumItems = 1000000;
const uint32_t kSmallJobs = 8;

// ---- work shared by both pools ----

struct SumWork
{
    // Not owned: points into the static vector of SumValues, which outlives every benchmark.
    const uint32_t* values;
    JobRange ranges[kMaxJobRangeCount];
    // Slot i belongs to range i, so jobs running at once need no lock. Only the first rangeCount
    // entries of both arrays are in use.
    uint64_t partial[kMaxJobRangeCount];
    uint64_t rangeCount;
    uint64_t total;
};

// Sums into a local and stores once at the end, which keeps threads from repeatedly writing
// neighbouring slots on a shared cache line. A range starting at 250,000 with count 250,000 stops
// before 500,000; an empty range stores 0.
void SumRange(void* userData, uint32_t index)
{
    SumWork* work = static_cast<SumWork*>(userData);
    uint64_t sum = 0;
    for (uint64_t i = work->ranges[index].startIndex, end = i + work->ranges[index].count; i < end; ++i)
        sum += work->values[i];
    work->partial[index] = sum;
}

// May run only after every range has stored its partial sum. It resets the total first, so
// repeated iterations do not accumulate.
void CombineSums(void* userData)
{
    SumWork* work = static_cast<SumWork*>(userData);
    work->total = 0;
    for (uint64_t i = 0; i < work->rangeCount; ++i)
        work->total += work->partial[i];
}

void EmptyJob(void*) {}

void SmallJob(void* userData, uint32_t index)
{
    uint32_t* slots = static_cast<uint32_t*>(userData);
    uint32_t value = index;
    // Each step needs the previous value, so the 64 steps form a serial chain of work. Unsigned
    // overflow wraps modulo 2^32 by definition.
    for (int i = 0; i < 64; ++i)
        value = value * 1664525u + 1013904223u;
    // Results sit 16 words, 64 bytes, apart: job 1 writes slots[16]. On processors with 64-byte
    // cache lines no two jobs share a line. The caller's array needs 16 entries per job.
    slots[index * 16] = value;
}

const std::vector<uint32_t>& SumValues()
{
    static std::vector<uint32_t> values = [] {
        std::vector<uint32_t> v(kSumItems);
        // The product is formed in 64 bits and cut to its low 32: item 1 is 2654435761 and item 2
        // is 1013904226.
        for (uint64_t i = 0; i < kSumItems; ++i)
            v[i] = (uint32_t)(i * 2654435761u);
        return v;
    }();
    return values;
}

// A positive argument is the worker count itself; 0 lets ResolveJobWorkerCount derive it from the
// processor count.
int32_t WorkersFor(const benchmark::State& state)
{
    return state.range(0) > 0 ? (int32_t)state.range(0) : ResolveJobWorkerCount(-1, GetProcessorCount());
}

// ---- reference: a plain pool ----

class PlainThreadPool
{
public:
    // The threads start in the constructor's body, when all members are already initialised,
    // including the mutex and m_Quit declared after m_Threads. Starting them in a member
    // initialiser would let Work use members too early.
    explicit PlainThreadPool(int workers)
    {
        for (int i = 0; i < workers; ++i)
            m_Threads.emplace_back([this] { Work(); });
    }
    ~PlainThreadPool()
    {
        {
            // Setting the flag under the mutex means a worker cannot test the condition, miss the
            // change and then sleep through the notification.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_WorkReady.notify_all();
        // Joining here ends every use of the members before they are destroyed.
        for (std::thread& thread : m_Threads)
            thread.join();
    }
    // Blocks until all tasks have finished, so userData needs to live only as long as the call.
    // The caller sleeps and runs no tasks itself.
    void Run(void (*function)(void*, uint32_t), void* userData, uint32_t count)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            for (uint32_t i = 0; i < count; ++i)
                m_Tasks.push_back(Task{ function, userData, i });
            // Raised under the same lock that queues the tasks, so no worker can finish one and
            // lower the counter before it has been counted.
            m_Outstanding += count;
        }
        m_WorkReady.notify_all();
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The predicate is tested before sleeping, so the call returns at once if the workers have
        // already finished, and spurious wakeups are ignored.
        m_AllDone.wait(lock, [this] { return m_Outstanding == 0; });
    }

private:
    struct Task
    {
        void (*function)(void*, uint32_t);
        void* userData;
        uint32_t index;
    };
    void Work()
    {
        // Held whenever the queue, counter or flag is touched, and released only while a task
        // runs.
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_WorkReady.wait(lock, [this] { return m_Quit || !m_Tasks.empty(); });
            // Quitting wins over queued tasks. Run returns only when nothing is outstanding, so
            // none are left if it has finished before destruction.
            if (m_Quit)
                return;
            // Copied, not referenced, because pop_front destroys the element.
            const Task task = m_Tasks.front();
            m_Tasks.pop_front();
            // Without this release the tasks would run one at a time.
            lock.unlock();
            task.function(task.userData, task.index);
            lock.lock();
            // Counts finished tasks, not dequeued ones: an empty queue does not mean the work is
            // done, since the last tasks may still be running.
            if (--m_Outstanding == 0)
                m_AllDone.notify_all();
        }
    }

    std::vector<std::thread> m_Threads;
    std::deque<Task> m_Tasks;
    std::mutex m_Mutex;
    std::condition_variable m_WorkReady;
    std::condition_variable m_AllDone;
    uint32_t m_Outstanding = 0;
    bool m_Quit = false;
};

// The plain pool takes only indexed functions, so its empty task needs this signature.
void EmptyIndexedJob(void*, uint32_t) {}

// ---- schedule and wait ----

void BM_JobQueueEmptyJob(benchmark::State& state)
{
    // Built before the loop, so creating the queue is not part of the measured time.
    JobQueue queue(WorkersFor(state), 0x40000, -1, "Bench Jobs", "Bench Worker");
    for (auto _ : state)
    {
        // Each iteration uses a new fence and waits on it before it leaves scope, so no job from
        // one iteration is still running in the next.
        JobFence fence;
        queue.ScheduleJob(fence, &EmptyJob, nullptr);
        queue.WaitForJobFence(fence);
    }
}

void BM_PlainPoolEmptyJob(benchmark::State& state)
{
    PlainThreadPool pool(WorkersFor(state));
    for (auto _ : state)
        pool.Run(&EmptyIndexedJob, nullptr, 1);
}

void BM_JobQueueSmallJobs(benchmark::State& state)
{
    JobQueue queue(WorkersFor(state), 0x40000, -1, "Bench Jobs", "Bench Worker");
    uint32_t slots[kSmallJobs * 16];
    for (auto _ : state)
    {
        JobFence fence;
        // The last argument is where the sum benchmark passes CombineSums; these jobs have nothing
        // to combine.
        queue.ScheduleParallelJobs(fence, &SmallJob, slots, kSmallJobs, nullptr);
        queue.WaitForJobFence(fence);
    }
    benchmark::DoNotOptimize(slots);
}

void BM_PlainPoolSmallJobs(benchmark::State& state)
{
    PlainThreadPool pool(WorkersFor(state));
    uint32_t slots[kSmallJobs * 16];
    for (auto _ : state)
        pool.Run(&SmallJob, slots, kSmallJobs);
    benchmark::DoNotOptimize(slots);
}

// All three sum benchmarks split the items here with the same worker count, so they process
// identical ranges. Calling SumValues here also builds the input before timing starts.
void PrepareSum(SumWork& work, int32_t workers)
{
    work.values = SumValues().data();
    work.rangeCount = SplitWorkIntoRanges(work.ranges, kSumItems, (uint64_t)GetJobCountForWork(kSumItems, 1000, workers));
}

void BM_JobQueueParallelSum(benchmark::State& state)
{
    const int32_t workers = WorkersFor(state);
    JobQueue queue(workers, 0x40000, -1, "Bench Jobs", "Bench Worker");
    SumWork work;
    PrepareSum(work, workers);
    for (auto _ : state)
    {
        JobFence fence;
        // SumRange runs once per range and CombineSums completes the group. The total is read
        // right after the wait, so the fence has to cover the combining as well.
        queue.ScheduleParallelJobs(fence, &SumRange, &work, (uint32_t)work.rangeCount, &CombineSums);
        queue.WaitForJobFence(fence);
        benchmark::DoNotOptimize(work.total);
    }
    state.SetItemsProcessed(state.iterations() * kSumItems);
}

void BM_PlainPoolParallelSum(benchmark::State& state)
{
    const int32_t workers = WorkersFor(state);
    PlainThreadPool pool(workers);
    SumWork work;
    PrepareSum(work, workers);
    for (auto _ : state)
    {
        pool.Run(&SumRange, &work, (uint32_t)work.rangeCount);
        // Run has returned, so all partial sums are stored; the calling thread adds them up inside
        // the timed part.
        CombineSums(&work);
        benchmark::DoNotOptimize(work.total);
    }
    state.SetItemsProcessed(state.iterations() * kSumItems);
}

// The same ranges, one task each (grain 1, never split further), in an
// arena of the workers plus the waiting thread, as the job queue runs them.
void BM_TbbParallelSum(benchmark::State& state)
{
    const int32_t workers = WorkersFor(state);
    // The calling thread takes a place in the arena when it enters execute, so 2 workers need a
    // concurrency of 3.
    tbb::task_arena arena(workers + 1);
    SumWork work;
    PrepareSum(work, workers);
    for (auto _ : state)
    {
        arena.execute([&work] {
            tbb::parallel_for(tbb::blocked_range<uint32_t>(0, (uint32_t)work.rangeCount, 1),
                [&work](const tbb::blocked_range<uint32_t>& range) {
                    for (uint32_t i = range.begin(); i != range.end(); ++i)
                        SumRange(&work, i);
                },
                tbb::simple_partitioner());
        });
        // The parallel_for has finished when execute returns, so the partial sums are complete.
        CombineSums(&work);
        benchmark::DoNotOptimize(work.total);
    }
    state.SetItemsProcessed(state.iterations() * kSumItems);
}

// ---- stream throughput ----

const uint32_t kRingSize = 256 * 1024;
// At 16 bytes each, one iteration sends 65,536 bytes, a quarter of the ring.
const uint32_t kCommandsPerIteration = 4096;
const uint32_t kPayloadSize = 64 * 1024;

struct Command
{
    // Zero is reserved to tell the reader to stop; data commands count from 1.
    uint32_t id;
    uint32_t arguments[3];
};

void BM_StreamBufferCommands(benchmark::State& state)
{
    // Declared before the reader thread and joined before leaving scope, so the stream outlives
    // its user.
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, kRingSize, kMemDefault);
    std::thread reader([&stream] {
        for (;;)
        {
            // The command is copied to a local before ReleaseReads gives its space back to the
            // writer, because id is still needed afterwards.
            const Command command = stream.ReadValue<Command>();
            stream.ReleaseReads();
            if (command.id == 0)
                return;
        }
    });
    for (auto _ : state)
    {
        for (uint32_t i = 1; i <= kCommandsPerIteration; ++i)
        {
            stream.WriteValue(Command{ i, { i, i, i } });
            // Submitting after each command publishes them one by one, the counterpart of the
            // locked ring taking its mutex for each command.
            stream.SubmitWrites();
        }
    }
    // Sent after the last data command, so the reader drains everything first. Without it the join
    // would never return.
    stream.WriteValue(Command{ 0, { 0, 0, 0 } });
    stream.SubmitWrites();
    reader.join();
    state.SetBytesProcessed(state.iterations() * kCommandsPerIteration * sizeof(Command));
}

// A ring of the same size guarded by one mutex, each side waiting on a
// condition variable.
class LockedRing
{
public:
    void Write(const Command& command)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // Blocks while all slots are taken, which keeps unread commands from being overwritten.
        m_NotFull.wait(lock, [this] { return m_Count < kSlots; });
        // Writes behind the newest entry, wrapping at the end: with head 16383 and one entry
        // stored, the next goes to slot 0.
        m_Slots[(m_Head + m_Count) % kSlots] = command;
        ++m_Count;
        // One wakeup is enough because the benchmark has a single reader and a single writer.
        m_NotEmpty.notify_one();
    }
    Command Read()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_NotEmpty.wait(lock, [this] { return m_Count > 0; });
        // Copied out under the lock, before the slot is counted as free and the writer may reuse
        // it.
        const Command command = m_Slots[m_Head];
        m_Head = (m_Head + 1) % kSlots;
        --m_Count;
        m_NotFull.notify_one();
        return command;
    }

private:
    // 262,144 bytes at 16 bytes per command make 16,384 slots.
    static const uint32_t kSlots = kRingSize / sizeof(Command);
    std::vector<Command> m_Slots = std::vector<Command>(kSlots);
    uint32_t m_Head = 0;
    uint32_t m_Count = 0;
    std::mutex m_Mutex;
    std::condition_variable m_NotFull;
    std::condition_variable m_NotEmpty;
};

void BM_LockedRingCommands(benchmark::State& state)
{
    LockedRing ring;
    std::thread reader([&ring] {
        while (ring.Read().id != 0)
        {
        }
    });
    for (auto _ : state)
        for (uint32_t i = 1; i <= kCommandsPerIteration; ++i)
            ring.Write(Command{ i, { i, i, i } });
    ring.Write(Command{ 0, { 0, 0, 0 } });
    reader.join();
    state.SetBytesProcessed(state.iterations() * kCommandsPerIteration * sizeof(Command));
}

void BM_StreamBufferPayloads(benchmark::State& state)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, kRingSize, kMemDefault);
    std::vector<uint8_t> source(kPayloadSize, 0x3C);
    std::thread reader([&stream] {
        std::vector<uint8_t> target(kPayloadSize);
        for (;;)
        {
            // Each payload is preceded by a word: 1 means a payload follows, 0 ends the thread.
            // The reader must consume them in the order the writer sends them.
            const uint32_t more = stream.ReadValue<uint32_t>();
            stream.ReleaseReads();
            if (more == 0)
                return;
            // Takes the same size and trailing arguments as the writer's WriteStreamingData call;
            // change both together.
            stream.ReadStreamingData(target.data(), kPayloadSize, 4, 4096);
        }
    });
    for (auto _ : state)
    {
        stream.WriteValue<uint32_t>(1);
        // Publishes the flag before the payload is written, so the reader can begin taking the
        // payload while the writer is still sending it.
        stream.SubmitWrites();
        stream.WriteStreamingData(source.data(), kPayloadSize, 4, 4096);
    }
    stream.WriteValue<uint32_t>(0);
    stream.SubmitWrites();
    reader.join();
    // Counts payload bytes only; the 4-byte flags are left out, which matches the memcpy
    // reference.
    state.SetBytesProcessed(state.iterations() * kPayloadSize);
}

void BM_MemcpyPayloads(benchmark::State& state)
{
    std::vector<uint8_t> source(kPayloadSize, 0x3C);
    std::vector<uint8_t> target(kPayloadSize);
    for (auto _ : state)
    {
        memcpy(target.data(), source.data(), kPayloadSize);
        // Makes the compiler treat memory as observed, so it cannot drop the repeated copies into
        // target.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPayloadSize);
}

// 0 stands for all workers (one fewer than the processors).
#define WORKER_COUNTS Arg(1)->Arg(2)->Arg(0)->UseRealTime()
}

TARVO_BENCHMARK_PROGRAM(JobBenchmarks)
{
    // BENCHMARK registers when control reaches it, so these lines must come before
    // RunSpecifiedBenchmarks. The run names end in the argument and clock, as in
    // BM_JobQueueEmptyJob/2/real_time.
    BENCHMARK(BM_JobQueueEmptyJob)->WORKER_COUNTS;
    BENCHMARK(BM_PlainPoolEmptyJob)->WORKER_COUNTS;
    BENCHMARK(BM_JobQueueSmallJobs)->WORKER_COUNTS;
    BENCHMARK(BM_PlainPoolSmallJobs)->WORKER_COUNTS;
    BENCHMARK(BM_JobQueueParallelSum)->WORKER_COUNTS;
    BENCHMARK(BM_PlainPoolParallelSum)->WORKER_COUNTS;
    BENCHMARK(BM_TbbParallelSum)->WORKER_COUNTS;
    BENCHMARK(BM_StreamBufferCommands)->UseRealTime();
    BENCHMARK(BM_LockedRingCommands)->UseRealTime();
    BENCHMARK(BM_StreamBufferPayloads)->UseRealTime();
    // The copying is done by the measured thread itself, so the default CPU time fits; the runs
    // above hand work to other threads, where CPU time would miss most of it.
    BENCHMARK(BM_MemcpyPayloads);
    StartBenchmarkEngine(argc, argv);
    // The shared free lists come with the engine's queues.
    CreateJobSystem();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // By now the queues made inside the benchmarks are gone, since each is a local of its
    // function.
    DestroyJobSystem();
    return 0;
}
