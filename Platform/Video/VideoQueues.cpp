#include "Platform/Video/VideoQueues.h"

#include "Platform/Host/RunLoop.h"

VideoDispatchQueue::VideoDispatchQueue(const char* name)
{
    m_Thread = std::thread([this] { Run(); });
    pthread_setname_np(m_Thread.native_handle(), name);
}

VideoDispatchQueue::~VideoDispatchQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Ending = true;
        m_Changed.notify_all();
    }
    m_Thread.join();
}

void VideoDispatchQueue::Async(std::function<void()> block)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Blocks.push_back(std::move(block));
    m_Changed.notify_all();
}

namespace
{
    // Hands block to post and waits until it has run.
    void RunAndWait(const std::function<void(std::function<void()>)>& post, const std::function<void()>& block)
    {
        std::mutex doneLock;
        std::condition_variable doneChanged;
        bool done = false;
        post([&] {
            block();
            std::lock_guard<std::mutex> lock(doneLock);
            done = true;
            doneChanged.notify_all();
        });
        std::unique_lock<std::mutex> lock(doneLock);
        doneChanged.wait(lock, [&] { return done; });
    }
}

void VideoDispatchQueue::Sync(const std::function<void()>& block)
{
    if (IsCurrent())
    {
        block();
        return;
    }
    RunAndWait([this](std::function<void()> wrapped) { Async(std::move(wrapped)); }, block);
}

void VideoDispatchQueue::Run()
{
    for (;;)
    {
        std::function<void()> block;
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_Changed.wait(lock, [this] { return m_Ending || !m_Blocks.empty(); });
            if (m_Blocks.empty())
                return;
            block = std::move(m_Blocks.front());
            m_Blocks.pop_front();
        }
        block();
    }
}

VideoDispatchQueue& GetVideoGlobalQueue(VideoQueuePriority priority)
{
    // Never destroyed: work may still be queued when the process ends.
    static VideoDispatchQueue* const s_Queues[] = {
        new VideoDispatchQueue("VideoHighQueue"), new VideoDispatchQueue("VideoQueue"), new VideoDispatchQueue("VideoLowQueue") };
    return *s_Queues[priority];
}

namespace
{
    void RunHandedOverBlock(void* data)
    {
        std::function<void()>* block = static_cast<std::function<void()>*>(data);
        (*block)();
        delete block;
    }
}

void DispatchVideoMain(std::function<void()> block)
{
    HostRunLoop::Main().DispatchMainFromAnyThread(&RunHandedOverBlock, new std::function<void()>(std::move(block)));
}

void DispatchVideoMainAndWait(const std::function<void()>& block)
{
    RunAndWait([](std::function<void()> wrapped) { DispatchVideoMain(std::move(wrapped)); }, block);
}

void DispatchVideoWorkThenMain(VideoDispatchQueue& queue, std::function<void()> work, std::function<void()> completion)
{
    HostRunLoop::Main().BeginOutsideWork();
    queue.Async([work = std::move(work), completion = std::move(completion)]() mutable {
        work();
        DispatchVideoMain(std::move(completion));
        HostRunLoop::Main().EndOutsideWork();
    });
}

void PerformVideoAfterDelay(double delay, std::function<void()> block)
{
    HostRunLoop::Main().PerformAfterDelay(delay, &RunHandedOverBlock, new std::function<void()>(std::move(block)));
}
