#pragma once
// The main run loop of the headless host. One pass runs, in order: the input
// events that were waiting when the pass began, the delayed work and main
// queue work that was due when the pass began, then the timers whose fire
// date has come. Work queued during a pass runs on a later pass, never inside
// the call that queued it. When nothing is ready, the loop jumps the virtual
// clock to the next timer instead of sleeping. Main thread only.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"

typedef void (*RunLoopFunction)(void* userData);

struct RunLoopTask
{
    RunLoopFunction function;
    void* userData;
    double dueDate;
};

class HostRunLoop
{
public:
    // The process's main run loop.
    static HostRunLoop& Main();

    // A repeating timer: first fire at firstFireDate, then every interval
    // seconds, each date computed from the first (no drift). Returns its id
    // (never 0).
    int32_t AddTimer(double firstFireDate, double interval, RunLoopFunction function, void* userData);
    // Changes the interval from the next fire on; the next fire date becomes
    // the last fire date plus the new interval.
    void SetTimerInterval(int32_t timer, double interval);
    // A paused timer keeps its dates and skips the fires that come while it
    // is paused.
    void SetTimerPaused(int32_t timer, bool paused);
    void RemoveTimer(int32_t timer);

    // Runs function after delay seconds of virtual time; a delay of 0 (or
    // less) runs it on the next pass.
    void PerformAfterDelay(double delay, RunLoopFunction function, void* userData);
    // Main-queue work: runs on the next pass.
    void DispatchMain(RunLoopFunction function, void* userData);
    // The same from any thread: joins the main queue at the start of the
    // next pass.
    void DispatchMainFromAnyThread(RunLoopFunction function, void* userData);
    // Work on another thread that will hand its result over with
    // DispatchMainFromAnyThread: while any is outstanding, a pass with
    // nothing ready waits for it rather than moving the clock on, so a run
    // on the virtual clock sees the same dates however fast the threads are.
    void BeginOutsideWork();
    void EndOutsideWork();
    // An input event (touch, injected life-cycle event): handled on the next
    // pass or by AcceptInputBeforeDate.
    void PostInput(RunLoopFunction function, void* userData);

    // Handles the input events that are waiting and returns; a date that has
    // already passed never waits for more. Answers whether any was handled.
    bool AcceptInputBeforeDate(double date);

    // One pass (above). Answers false when there was nothing to run and
    // nothing to wait for (no queued work and no active timer).
    bool RunPass();
    // Runs passes until Stop, or until nothing is due at or before endDate;
    // the clock then stands at endDate.
    void RunUntil(double endDate);
    void Stop() { m_Stopped = true; }
    bool IsStopped() const { return m_Stopped; }
    // The earliest date at which something is due, or a negative value when
    // nothing is queued or timed.
    double GetNextEventDate() const;

    // Forgets every queued task and timer (tests, and the end of the run).
    void Reset();

private:
    struct Timer
    {
        int32_t id;
        double firstFireDate;
        double interval;
        int64_t fireCount;
        double nextFireDate;
        bool paused;
        RunLoopFunction function;
        void* userData;
    };
    typedef std::vector<RunLoopTask, stl_allocator<RunLoopTask, kMemUtility>> TaskList;
    typedef std::vector<Timer, stl_allocator<Timer, kMemUtility>> TimerList;

    typedef std::vector<int32_t, stl_allocator<int32_t, kMemUtility>> TimerIDList;

    Timer* FindTimer(int32_t id);
    // Moves what other threads handed over into the main queue; with
    // waitForWork, first waits while outside work is outstanding and
    // nothing has been handed over.
    void TakeHandedOverWork(bool waitForWork);
    void RunTasks(TaskList& tasks, double now, bool& ranAny);
    bool FireDueTimers(double now);

    TaskList m_Input;
    TaskList m_Work;
    TimerList m_Timers;
    // Reused between passes so that a pass allocates nothing; a nested run
    // (input handled from inside a timer) takes an empty one.
    TaskList m_DueTasks;
    TimerIDList m_DueTimers;
    int32_t m_NextTimerID = 1;
    bool m_Stopped = false;

    // Handed over by other threads, under m_InboxLock.
    std::mutex m_InboxLock;
    std::condition_variable m_InboxChanged;
    TaskList m_Inbox;
    int32_t m_OutsideWork = 0;
};
