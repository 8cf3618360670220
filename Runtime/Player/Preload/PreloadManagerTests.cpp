/*
 * Runs the preload manager with its real worker thread, the test itself playing the main thread by
 * polling. Recording operations write "kind:name" events from both threads into one locked
 * Recorder, and the tests compare the order and number of those events. The fixture keeps the
 * creator's reference to each operation it adds, so state can still be read after the manager has
 * dropped its own, and its destructor checks that each was destroyed exactly once. Waits on the
 * worker for an event or a state give up after 20 seconds.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/Modules/ProceduralMaterials.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Preload/PreloadManagerOperation.h"

namespace
{
typedef std::vector<std::string> Events;

// What the operations did, in order, from both threads.
class Recorder
{
public:
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.push_back(event);
        // Wakes waiters on every event, as each looks for its own string and goes back to waiting
        // if it is not there.
        m_Changed.notify_all();
    }

    Events Get()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Returns a copy, so callers can walk it without the lock while the worker keeps adding.
        return m_Events;
    }

    // Fails instead of hanging when the event never comes.
    bool WaitFor(const std::string& event)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The predicate runs with the mutex held, which is why it uses IndexOfLocked: IndexOf
        // would lock the same std::mutex again. An event recorded earlier is found without
        // waiting.
        return m_Changed.wait_for(lock, std::chrono::seconds(20), [&] { return IndexOfLocked(event) >= 0; });
    }

    int IndexOf(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return IndexOfLocked(event);
    }

    int Count(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        int count = 0;
        for (const std::string& e : m_Events)
            count += e == event ? 1 : 0;
        return count;
    }

private:
    // The caller must hold m_Mutex. Gives the first match, or -1 when the event has not been
    // recorded.
    int IndexOfLocked(const std::string& event) const
    {
        for (size_t i = 0; i < m_Events.size(); ++i)
        {
            if (m_Events[i] == event)
                return (int)i;
        }
        return -1;
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    Events m_Events;
};

// The thread stores the state after Perform returns: wait for the state, not
// for Perform's event. Fails instead of hanging.
bool WaitUntilPerformed(const PreloadManagerOperation& operation)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Any state past kQueued ends the wait, so an operation that is already done counts as
    // performed too.
    while (operation.GetState() == PreloadManagerOperation::kQueued)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

struct OperationSetup
{
    // Kept as a bare pointer and read until the operation's destructor has run, so it must outlive
    // the operation, as a string literal does.
    const char* name;
    int32_t priority = 0;
    // CompleteOnMainThread calls until it answers true.
    int completeCalls = 1;
    bool allowActivation = true;
    bool mustCompleteNextFrame = false;
    bool canPerformWhileIntegrating = true;
};

// Logs the manager's calls under the operation's name and answers its questions from the setup.
// The Recorder is held by reference and written even from the destructor, so it must outlive the
// last reference.
class RecordingOperation : public PreloadManagerOperation
{
public:
    RecordingOperation(Recorder& recorder, const OperationSetup& setup)
        : PreloadManagerOperation(kMemDefault), m_Recorder(recorder), m_Setup(setup), m_AllowActivation(setup.allowActivation)
    {
        SetPriority(setup.priority);
    }
    ~RecordingOperation() override { m_Recorder.Add(Name("destroyed")); }

    void Perform() override
    {
        // Running on the wrong thread yields a different event, so a test waiting for "perform:a"
        // fails instead of passing by accident.
        m_Recorder.Add(Name(CurrentThreadIsMainThread() ? "perform-on-main" : "perform"));
        // Stays below 1 until integration, so a test can tell a performed operation from an
        // integrated one.
        SetProgress(0.9f);
    }
    bool CompleteOnMainThread(int32_t) override
    {
        m_Recorder.Add(Name("complete"));
        // With completeCalls at 3 the answers are false, false, true. Later calls stay true, which
        // matters because the manager asks again while Perform is unfinished or activation is not
        // allowed.
        return ++m_CompleteCalls >= m_Setup.completeCalls;
    }
    void IntegrateOnMainThread() override
    {
        m_Recorder.Add(Name("integrate"));
        SetProgress(1.0f);
    }
    void ReportLoadTimes(float performMs, float, float, float totalMs) override
    {
        // The total runs from the start of Perform to the end of integration, so it can never be
        // shorter than the thread's part.
        m_Recorder.Add(Name(performMs <= totalMs ? "times" : "times-wrong"));
    }
    bool GetAllowSceneActivation() const override { return m_AllowActivation; }
    void SetAllowSceneActivation(bool allow) override { m_AllowActivation = allow; }
    bool MustCompleteNextFrame() override { return m_Setup.mustCompleteNextFrame; }
    bool CanPerformWhileIntegrating() override { return m_Setup.canPerformWhileIntegrating; }

    std::string Name(const char* event) const { return std::string(event) + ":" + m_Setup.name; }

private:
    Recorder& m_Recorder;
    OperationSetup m_Setup;
    // Separate from the setup's value because a test may allow activation later.
    bool m_AllowActivation;
    int m_CompleteCalls = 0;
};

class PreloadManagerTest : public ::testing::Test
{
protected:
    ~PreloadManagerTest() override
    {
        // Stopping first makes the manager drop its references, so each Release below is the last
        // one and must destroy the operation.
        m_Manager.Stop();
        for (RecordingOperation* operation : m_Operations)
        {
            // Built before the release, since the operation is gone afterwards.
            const std::string destroyed = operation->Name("destroyed");
            operation->Release();
            EXPECT_EQ(1, m_Recorder.Count(destroyed)) << destroyed;
        }
    }

    RecordingOperation* Add(const OperationSetup& setup)
    {
        // The creator's reference stays in m_Operations, which keeps the returned pointer valid
        // until the fixture ends.
        RecordingOperation* operation = NewWithLabel<RecordingOperation>(kMemDefault, m_Recorder, setup);
        m_Operations.push_back(operation);
        m_Manager.AddToQueue(operation);
        return operation;
    }

    // The events of one kind, as operation names in order.
    std::vector<std::string> NamesOf(const std::string& kind)
    {
        std::vector<std::string> names;
        for (const std::string& event : m_Recorder.Get())
        {
            // The colon belongs to the compared prefix, so asking for "perform" does not pick up
            // "perform-on-main:a".
            if (event.compare(0, kind.size() + 1, kind + ":") == 0)
                names.push_back(event.substr(kind.size() + 1));
        }
        return names;
    }

    // Declared before m_Manager and therefore destroyed after it.
    Recorder m_Recorder;
    PreloadManager m_Manager;
    std::vector<RecordingOperation*> m_Operations;
};

TEST_F(PreloadManagerTest, PerformsByPriorityThenQueueOrderOnTheThread)
{
    struct Case
    {
        std::vector<int32_t> priorities;
        std::vector<std::string> expected;
    };
    // In the last case the two fives keep their queue order, 1 before 2, then come 3 at index 0
    // and 1 at index 3.
    const Case cases[] = {
        { { 0, 5 }, { "1", "0" } },
        { { 0, 0 }, { "0", "1" } },
        { { 3, 5, 5, 1 }, { "1", "2", "0", "3" } },
    };
    static const char* const kNames[] = { "0", "1", "2", "3" };
    for (const Case& c : cases)
    {
        PreloadManager manager;
        Recorder recorder;
        std::vector<RecordingOperation*> operations;
        for (size_t i = 0; i < c.priorities.size(); ++i)
        {
            OperationSetup setup{ kNames[i] };
            setup.priority = c.priorities[i];
            operations.push_back(NewWithLabel<RecordingOperation>(kMemDefault, recorder, setup));
            // No poll has run yet, so the thread is not started and the whole set is queued before
            // the first choice is made.
            manager.AddToQueue(operations.back());
        }
        manager.WaitForAllAsyncOperationsToComplete();
        std::vector<std::string> performed, integrated;
        for (const std::string& event : recorder.Get())
        {
            if (event.rfind("perform:", 0) == 0)
                performed.push_back(event.substr(8));
            if (event.rfind("integrate:", 0) == 0)
                integrated.push_back(event.substr(10));
        }
        EXPECT_EQ(c.expected, performed);
        // Integration follows the order in which the thread took the operations, hence the same
        // expected list.
        EXPECT_EQ(c.expected, integrated);
        for (RecordingOperation* operation : operations)
        {
            EXPECT_TRUE(operation->IsDone());
            EXPECT_EQ(1.0f, operation->GetProgress());
            EXPECT_EQ(1, recorder.Count(operation->Name("times")));
            EXPECT_EQ(1, operation->GetRefCount()); // the manager's reference is gone
            operation->Release();
        }
    }
}

TEST_F(PreloadManagerTest, ThreadStartsOnTheFirstPollAfterAQueueing)
{
    // With nothing queued the poll returns before the step that could start the thread.
    m_Manager.UpdatePreloading();
    EXPECT_FALSE(m_Manager.IsThreadRunning());
    Add({ "a" });
    EXPECT_FALSE(m_Manager.IsThreadRunning());
    // A stopping step never starts the thread, although "a" is pending.
    m_Manager.UpdatePreloadingSingleStep(kPreloadStepStopping, 4);
    EXPECT_FALSE(m_Manager.IsThreadRunning());
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(m_Manager.IsThreadRunning());
    ASSERT_TRUE(m_Recorder.WaitFor("perform:a"));
}

// Installed for its lifetime; always processing, so every single step lets it
// update.
class CountingProceduralMaterials : public IProceduralMaterials
{
public:
    CountingProceduralMaterials() { SetProceduralMaterials(this); }
    ~CountingProceduralMaterials() override { SetProceduralMaterials(nullptr); }
    bool IsProcessing() const override { return true; }
    void Update(bool stopping) override { ++(stopping ? stoppingUpdates : updates); }
    void AddLoadInProgress() override {}

    int updates = 0;
    int stoppingUpdates = 0;
};

TEST_F(PreloadManagerTest, EveryPollGivesTheMainThreadSharesQueuedOrNot)
{
    CountingProceduralMaterials materials;
    m_Manager.UpdatePreloading();
    // The empty-queue path gives the share exactly once.
    EXPECT_EQ(1, materials.updates); // nothing queued: one step's share
    EXPECT_FALSE(m_Manager.IsThreadRunning());

    RecordingOperation* operation = Add({ "a" });
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(m_Manager.IsThreadRunning());
    ASSERT_TRUE(WaitUntilPerformed(*operation));
    int before = materials.updates;
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
    // Not an exact count: the step that integrates "a" returns true, so a second step usually
    // follows and finds no head, giving two updates; a first step that uses up the budget leaves
    // one.
    EXPECT_GT(materials.updates, before);

    // Emptied by integration, the queue still takes and integrates the next.
    before = materials.updates;
    m_Manager.UpdatePreloading();
    EXPECT_EQ(before + 1, materials.updates);
    RecordingOperation* next = Add({ "b" });
    // No poll is needed between these lines: the thread is still running, and the signal from
    // AddToQueue wakes it.
    ASSERT_TRUE(WaitUntilPerformed(*next));
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(next->IsDone());
    EXPECT_EQ(0, materials.stoppingUpdates);
}

TEST_F(PreloadManagerTest, HeadNeedingThreeBudgetsHoldsBackAFinishedLaterOne)
{
    OperationSetup slow{ "slow" };
    slow.completeCalls = 3;
    RecordingOperation* head = Add(slow);
    RecordingOperation* later = Add({ "later" });
    m_Manager.UpdatePreloadingSingleStep(0, 4); // starts the thread (may already run one budget)
    // One thread performs them in turn, so once "later" is performed "slow" is as well.
    ASSERT_TRUE(WaitUntilPerformed(*later));
    // Each poll adds one call here, since the false answer ends its loop. Starting from zero or
    // one call, two or one polls reach the second.
    for (int frame = 0; frame < 2 && m_Recorder.Count("complete:slow") < 2; ++frame)
        m_Manager.UpdatePreloading();
    ASSERT_EQ(2, m_Recorder.Count("complete:slow"));
    EXPECT_FALSE(head->IsDone());
    EXPECT_FALSE(later->IsDone());
    EXPECT_EQ(0, m_Recorder.Count("complete:later"));
    // The third call answers true, and the same poll goes on to finish "later" with the budget
    // that remains.
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(head->IsDone());
    EXPECT_TRUE(later->IsDone());
    EXPECT_EQ((std::vector<std::string>{ "slow", "slow", "slow", "later" }), NamesOf("complete"));
}

TEST_F(PreloadManagerTest, ActivationNotAllowedHoldsTheQueueUntilAllowedOrForced)
{
    enum Finish { kAllow, kBlockingWait, kStop };
    // Each way of finishing gets its own manager, because kStop ends the thread.
    for (Finish finish : { kAllow, kBlockingWait, kStop })
    {
        PreloadManager manager;
        Recorder recorder;
        OperationSetup heldSetup{ "held" };
        heldSetup.allowActivation = false;
        RecordingOperation* held = NewWithLabel<RecordingOperation>(kMemDefault, recorder, heldSetup);
        RecordingOperation* later = NewWithLabel<RecordingOperation>(kMemDefault, recorder, OperationSetup{ "later" });
        manager.AddToQueue(held);
        manager.AddToQueue(later);
        manager.UpdatePreloading();
        // "held" was queued first at equal priority, so it has been performed by now too; only
        // activation still holds it back.
        ASSERT_TRUE(WaitUntilPerformed(*later));
        for (int frame = 0; frame < 3; ++frame)
            manager.UpdatePreloading();
        EXPECT_FALSE(held->IsDone());
        // Progress left at 0.9 shows that IntegrateOnMainThread has not run.
        EXPECT_EQ(0.9f, held->GetProgress());
        EXPECT_FALSE(later->IsDone());
        if (finish == kAllow)
        {
            held->SetAllowSceneActivation(true);
            // One poll is enough for both: finishing "held" returns true, and the loop continues
            // with "later".
            manager.UpdatePreloading();
        }
        else if (finish == kBlockingWait)
            manager.WaitForAllAsyncOperationsToComplete();
        else
            manager.Stop();
        EXPECT_TRUE(held->IsDone()) << finish;
        EXPECT_TRUE(later->IsDone()) << finish;
        held->Release();
        later->Release();
        // The release above was the last reference, so the manager had already dropped its own.
        EXPECT_EQ(1, recorder.Count("destroyed:held"));
    }
}

TEST_F(PreloadManagerTest, MustCompleteNextFrameMakesThePollBlock)
{
    OperationSetup urgent{ "urgent" };
    urgent.mustCompleteNextFrame = true;
    RecordingOperation* operation = Add(urgent);
    // A single poll both starts the thread and finishes the operation, because it turns into a
    // blocking wait.
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
}

TEST_F(PreloadManagerTest, OperationThatCannotPerformWhileIntegratingIsIntegratedBeforeTheNextPerform)
{
    OperationSetup exclusive{ "exclusive" };
    exclusive.canPerformWhileIntegrating = false;
    // The higher priority makes the thread take this one first, whatever the queue order.
    exclusive.priority = 1;
    Add(exclusive);
    Add({ "next" });
    m_Manager.UpdatePreloading();
    ASSERT_TRUE(m_Recorder.WaitFor("perform:exclusive"));
    m_Manager.UpdatePreloading();
    m_Manager.WaitForAllAsyncOperationsToComplete();
    const int integrated = m_Recorder.IndexOf("integrate:exclusive");
    // A missing event gives -1, which would pass the comparison below, so it is ruled out first.
    ASSERT_GE(integrated, 0);
    // Both events are in one log, so their positions show the order across the two threads.
    EXPECT_LT(integrated, m_Recorder.IndexOf("perform:next"));
}

// Passed as the user data; it must live until the operation's cleanup has run.
struct CallbackLog
{
    int called = 0;
    int cleanedUp = 0;
    Object* owner = nullptr;
};

void RecordCallback(Object* owner, void* userData)
{
    CallbackLog* log = static_cast<CallbackLog*>(userData);
    ++log->called;
    log->owner = owner;
}

void RecordCleanup(void* userData)
{
    ++static_cast<CallbackLog*>(userData)->cleanedUp;
}

TEST_F(PreloadManagerTest, CompletionCallbackRunsOnlyWhileItsOwnerLives)
{
    for (bool destroyOwner : { false, true })
    {
        Object* owner = Object::Produce(TestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
        CallbackLog log;
        // The names differ because the fixture expects exactly one "destroyed" event per name.
        RecordingOperation* operation = Add({ destroyOwner ? "orphan" : "owned" });
        operation->SetCompletionCallback(&RecordCallback, owner, &log, &RecordCleanup);
        // Destroyed before the first poll, so certainly before the callback could run. The
        // operation still holds the ID, but the lookup no longer finds an object.
        if (destroyOwner)
            DestroyObjectImmediate(owner);
        m_Manager.WaitForAllAsyncOperationsToComplete();
        EXPECT_EQ(destroyOwner ? 0 : 1, log.called);
        // The cleanup runs once in both cases, whether or not the callback was called.
        EXPECT_EQ(1, log.cleanedUp);
        EXPECT_FALSE(operation->HasCompletionCallback());
        if (!destroyOwner)
        {
            EXPECT_EQ(owner, log.owner);
            DestroyObjectImmediate(owner);
        }
    }
}

TEST_F(PreloadManagerTest, StopCompletesPerformedOperationsAndReleasesNeverStartedOnes)
{
    OperationSetup takenSetup{ "taken" };
    takenSetup.canPerformWhileIntegrating = false; // the thread takes nothing more
    // Held back from integration until Stop: otherwise the first update may
    // integrate it as soon as it is performed and let the thread go on.
    takenSetup.allowActivation = false;
    RecordingOperation* taken = Add(takenSetup);
    // Equal priority and a later place in the queue leave this one behind "taken".
    RecordingOperation* waiting = Add({ "waiting" });
    CallbackLog takenLog, waitingLog;
    Object* owner = Object::Produce(TestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
    taken->SetCompletionCallback(&RecordCallback, owner, &takenLog, &RecordCleanup);
    waiting->SetCompletionCallback(&RecordCallback, owner, &waitingLog, &RecordCleanup);
    m_Manager.UpdatePreloading();
    ASSERT_TRUE(m_Recorder.WaitFor("perform:taken"));

    // The stopping steps integrate "taken" despite its activation setting and so release the
    // worker, which then sees the quit request before it can take "waiting".
    m_Manager.Stop();
    EXPECT_FALSE(m_Manager.IsThreadRunning());
    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
    EXPECT_TRUE(taken->IsDone());
    EXPECT_EQ(1, takenLog.called);
    EXPECT_FALSE(waiting->IsDone());
    EXPECT_EQ(0, m_Recorder.Count("perform:waiting"));
    EXPECT_EQ(0, waitingLog.called);
    EXPECT_EQ(1, waitingLog.cleanedUp);
    // Only the creator's reference is left; the fixture releases it.
    EXPECT_EQ(1, waiting->GetRefCount());
    DestroyObjectImmediate(owner);
}

TEST(PreloadManager, IntegrationBudgetByThreadPriority)
{
    // Pairs of priority and expected milliseconds; -1 and 5 lie just outside the table on either
    // side.
    const int32_t cases[][2] = { { -1, 4 }, { 0, 2 }, { 1, 4 }, { 2, 10 }, { 3, 4 }, { 4, 50 }, { 5, 4 } };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], GetIntegrationBudgetForPriority(c[0])) << c[0];
    // Never started, so this is the priority set by the constructor, and destroying the temporary
    // has no thread to end.
    EXPECT_EQ(1, PreloadManager().GetThreadPriority());
}

TEST(PreloadManager, SingletonIsMadeOnFirstUseAndForgottenOnRelease)
{
    PreloadManager& manager = GetPreloadManager();
    EXPECT_EQ(&manager, &GetPreloadManager());
    // Making the singleton does not start its thread; that takes a poll with something queued.
    EXPECT_FALSE(manager.IsThreadRunning());
    StopPreloadManager();
    ReleasePreloadManager();
    // Tests the stored pointer and does not go through GetPreloadManager, so it does not create a
    // new manager.
    StopPreloadManager(); // nothing to stop
}
}
