#pragma once
// The framework's queues: serial queues, each a thread of its own, the
// process's global queues by priority, and hand-overs to the main run loop.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class VideoDispatchQueue
{
public:
    explicit VideoDispatchQueue(const char* name);
    // Runs what is queued, then ends the thread.
    ~VideoDispatchQueue();
    VideoDispatchQueue(const VideoDispatchQueue&) = delete;
    VideoDispatchQueue& operator=(const VideoDispatchQueue&) = delete;

    void Async(std::function<void()> block);
    // Runs block on the queue and waits for it to end; on the queue's own
    // thread it runs at once.
    void Sync(const std::function<void()>& block);
    bool IsCurrent() const { return std::this_thread::get_id() == m_Thread.get_id(); }

private:
    void Run();

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Blocks;
    bool m_Ending = false;
    std::thread m_Thread;
};

enum VideoQueuePriority
{
    kVideoQueueHigh,
    kVideoQueueDefault,
    kVideoQueueLow
};

// Made on first use, kept for the rest of the process.
VideoDispatchQueue& GetVideoGlobalQueue(VideoQueuePriority priority);

// Runs block on a later pass of the main run loop; any thread.
void DispatchVideoMain(std::function<void()> block);
// The same, waiting until block has run: never from the main thread, which
// would wait for itself.
void DispatchVideoMainAndWait(const std::function<void()>& block);
// Runs work on the queue, then completion on the main run loop, which waits
// for it before it moves its clock on.
void DispatchVideoWorkThenMain(VideoDispatchQueue& queue, std::function<void()> work, std::function<void()> completion);
// Runs block on the main run loop after delay seconds of its clock.
void PerformVideoAfterDelay(double delay, std::function<void()> block);
