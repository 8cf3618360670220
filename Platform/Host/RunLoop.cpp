#include "Platform/Host/RunLoop.h"

#include "Platform/Host/HostClock.h"

// Dates closer than this count as equal: fire dates are computed in floating
// point from the first one.
static const double kDateTolerance = 1e-9;

HostRunLoop& HostRunLoop::Main()
{
    static HostRunLoop s_Main;
    return s_Main;
}

HostRunLoop::Timer* HostRunLoop::FindTimer(int32_t id)
{
    for (Timer& timer : m_Timers)
        if (timer.id == id)
            return &timer;
    return nullptr;
}

int32_t HostRunLoop::AddTimer(double firstFireDate, double interval, RunLoopFunction function, void* userData)
{
    const int32_t id = m_NextTimerID++;
    m_Timers.push_back(Timer{ id, firstFireDate, interval, 0, firstFireDate, false, function, userData });
    return id;
}

void HostRunLoop::SetTimerInterval(int32_t id, double interval)
{
    Timer* timer = FindTimer(id);
    if (timer == nullptr || timer->interval == interval)
        return;
    // Restart the date series at the last fire so the next one is one new
    // interval later.
    const double lastFire = timer->fireCount == 0 ? timer->firstFireDate - timer->interval : timer->nextFireDate - timer->interval;
    timer->interval = interval;
    timer->firstFireDate = lastFire + interval;
    timer->fireCount = 0;
    timer->nextFireDate = timer->firstFireDate;
}

void HostRunLoop::SetTimerPaused(int32_t id, bool paused)
{
    if (Timer* timer = FindTimer(id))
        timer->paused = paused;
}

void HostRunLoop::RemoveTimer(int32_t id)
{
    for (size_t i = 0; i < m_Timers.size(); ++i)
    {
        if (m_Timers[i].id == id)
        {
            m_Timers.erase(m_Timers.begin() + static_cast<ptrdiff_t>(i));
            return;
        }
    }
}

void HostRunLoop::PerformAfterDelay(double delay, RunLoopFunction function, void* userData)
{
    m_Work.push_back(RunLoopTask{ function, userData, GetHostTime() + (delay > 0.0 ? delay : 0.0) });
}

void HostRunLoop::DispatchMain(RunLoopFunction function, void* userData)
{
    m_Work.push_back(RunLoopTask{ function, userData, GetHostTime() });
}

void HostRunLoop::DispatchMainFromAnyThread(RunLoopFunction function, void* userData)
{
    std::lock_guard<std::mutex> lock(m_InboxLock);
    m_Inbox.push_back(RunLoopTask{ function, userData, 0.0 });
    m_InboxChanged.notify_all();
}

void HostRunLoop::BeginOutsideWork()
{
    std::lock_guard<std::mutex> lock(m_InboxLock);
    ++m_OutsideWork;
}

void HostRunLoop::EndOutsideWork()
{
    std::lock_guard<std::mutex> lock(m_InboxLock);
    --m_OutsideWork;
    m_InboxChanged.notify_all();
}

void HostRunLoop::TakeHandedOverWork(bool waitForWork)
{
    std::unique_lock<std::mutex> lock(m_InboxLock);
    if (waitForWork)
        m_InboxChanged.wait(lock, [this] { return !m_Inbox.empty() || m_OutsideWork <= 0; });
    // Due at once: the clock stood still while they were made.
    const double now = GetHostTime();
    for (RunLoopTask& task : m_Inbox)
    {
        task.dueDate = now;
        m_Work.push_back(task);
    }
    m_Inbox.clear();
}

void HostRunLoop::PostInput(RunLoopFunction function, void* userData)
{
    m_Input.push_back(RunLoopTask{ function, userData, GetHostTime() });
}

void HostRunLoop::RunTasks(TaskList& tasks, double now, bool& ranAny)
{
    // Only the tasks that were due when this began: tasks queued by them wait
    // for a later pass.
    TaskList due;
    due.swap(m_DueTasks);
    due.clear();
    for (size_t i = 0; i < tasks.size();)
    {
        if (tasks[i].dueDate <= now + kDateTolerance)
        {
            due.push_back(tasks[i]);
            tasks.erase(tasks.begin() + static_cast<ptrdiff_t>(i));
        }
        else
            ++i;
    }
    for (const RunLoopTask& task : due)
        task.function(task.userData);
    ranAny = ranAny || !due.empty();
    due.swap(m_DueTasks);
}

bool HostRunLoop::AcceptInputBeforeDate(double)
{
    // The date bounds only how long to wait for more input; the headless host
    // never waits, so every call handles what is waiting now.
    bool ranAny = false;
    RunTasks(m_Input, GetHostTime(), ranAny);
    return ranAny;
}

bool HostRunLoop::FireDueTimers(double now)
{
    TimerIDList due;
    due.swap(m_DueTimers);
    due.clear();
    for (const Timer& timer : m_Timers)
        if (timer.nextFireDate <= now + kDateTolerance)
            due.push_back(timer.id);
    bool firedAny = false;
    for (int32_t id : due)
    {
        Timer* timer = FindTimer(id);
        if (timer == nullptr)
            continue;
        // Fires missed while the clock stood behind are skipped, not caught up.
        while (timer->nextFireDate <= now + kDateTolerance)
        {
            ++timer->fireCount;
            timer->nextFireDate = timer->firstFireDate + static_cast<double>(timer->fireCount) * timer->interval;
        }
        if (timer->paused)
            continue;
        firedAny = true;
        // The callback may add or remove timers: nothing of timer is used after.
        timer->function(timer->userData);
    }
    due.swap(m_DueTimers);
    return firedAny;
}

double HostRunLoop::GetNextEventDate() const
{
    double next = -1.0;
    const auto consider = [&next](double date) {
        if (next < 0.0 || date < next)
            next = date;
    };
    for (const RunLoopTask& task : m_Input)
        consider(task.dueDate);
    for (const RunLoopTask& task : m_Work)
        consider(task.dueDate);
    for (const Timer& timer : m_Timers)
        consider(timer.nextFireDate);
    return next;
}

bool HostRunLoop::RunPass()
{
    double now = GetHostTime();
    TakeHandedOverWork(false);
    double next = GetNextEventDate();
    if (next < 0.0 || next > now + kDateTolerance)
    {
        // Outside work comes before any later date.
        TakeHandedOverWork(true);
        next = GetNextEventDate();
    }
    if (next < 0.0)
        return false;
    if (next > now + kDateTolerance)
    {
        // Nothing is ready: wait for the next due date (the virtual clock
        // jumps to it); input arriving first is handled at once.
        WaitForHostTime(next);
        now = GetHostTime();
    }
    bool ranAny = false;
    RunTasks(m_Input, now, ranAny);
    RunTasks(m_Work, now, ranAny);
    FireDueTimers(now);
    return true;
}

void HostRunLoop::RunUntil(double endDate)
{
    m_Stopped = false;
    while (!m_Stopped)
    {
        TakeHandedOverWork(true);
        const double next = GetNextEventDate();
        if (next < 0.0 || next > endDate + kDateTolerance)
            break;
        RunPass();
    }
    WaitForHostTime(endDate);
}

void HostRunLoop::Reset()
{
    {
        std::lock_guard<std::mutex> lock(m_InboxLock);
        m_Inbox.clear();
    }
    m_Input.clear();
    m_Work.clear();
    m_Timers.clear();
    m_Stopped = false;
}
