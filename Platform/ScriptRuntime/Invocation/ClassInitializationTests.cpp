/*
 * Exercises once-only class initialisation with classes whose static constructors are slow,
 * re-enter their own guard or throw. The guard and its flag are function statics, so a class is
 * initialised at most once per process and the run counters hold across tests, not per test.
 * Two-thread tests start the other side through OnAttachedThread and join it before they read
 * results, while the failure tests collect the raised exception with InitializationFailure.
 */
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"

#include <atomic>
#include <chrono>
#include <thread>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"

namespace
{
    class ScriptClassInitializationTest : public ScriptRuntimeTest
    {
    };

    std::atomic<int> g_SlowRuns{0};
    std::atomic<int> g_ReentrantDepth{0};

    // Slow enough that a second thread arrives while it runs.
    class SlowStatics : public ScriptObject
    {
        TARVO_CLASS_NAMED(SlowStatics, ScriptObject, "SlowStatics", "Tests", "")
    public:
        static void StaticCtor()
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            s_Value = 5;
            g_SlowRuns.fetch_add(1);
        }
        static std::atomic<int> s_Value;
    };
    std::atomic<int> SlowStatics::s_Value{0};

    class ReentrantStatics : public ScriptObject
    {
        TARVO_CLASS_NAMED(ReentrantStatics, ScriptObject, "ReentrantStatics", "Tests", "")
    public:
        static void StaticCtor()
        {
            // Using its own statics from the constructor passes the guard.
            g_ReentrantDepth.fetch_add(1);
            // The done flag is still clear here, so this call reaches the guard again and returns
            // from its kRunning state. If it ran the constructor instead, the depth would grow
            // past 1.
            EnsureClassInitialized<ReentrantStatics>();
        }
    };

    // Bounded polls: a fault fails the test rather than hanging it.
    constexpr auto kWaitLimit = std::chrono::seconds(10);

    bool WaitFor(const std::atomic<bool>& flag)
    {
        // Computed once, from a clock that does not jump when the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (!flag.load())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::atomic<bool> g_ReenteredEarly{false};
    std::atomic<bool> g_OtherArriving{false};

    // Uses its own statics early in its constructor, then lets another
    // thread arrive at the class before setting its value.
    class EarlyReentryStatics : public ScriptObject
    {
        TARVO_CLASS_NAMED(EarlyReentryStatics, ScriptObject, "EarlyReentryStatics", "Tests", "")
    public:
        static void StaticCtor()
        {
            // This nested call must not set the done flag: the guard is in kRunning, IsDone()
            // gives false, and so other threads still go to the mutex.
            EnsureClassInitialized<EarlyReentryStatics>();
            g_ReenteredEarly.store(true);
            // Waits with the guard's mutex held, so the other thread has to signal before it calls
            // EnsureClassInitialized; signalling afterwards would run into the time limit.
            s_OtherSignalled = WaitFor(g_OtherArriving);
            // Time for the other thread to reach the check past its signal.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Written last: a thread let through too early reads 0 instead of 9.
            s_Value = 9;
        }
        static std::atomic<int> s_Value;
        static bool s_OtherSignalled;
    };
    std::atomic<int> EarlyReentryStatics::s_Value{0};
    bool EarlyReentryStatics::s_OtherSignalled = false;

    int g_FailingRuns = 0;

    class FailingStatics : public ScriptObject
    {
        TARVO_CLASS_NAMED(FailingStatics, ScriptObject, "FailingStatics", "Tests.Deep", "")
    public:
        static void StaticCtor()
        {
            ++g_FailingRuns;
            RaiseExceptionByName("System", "InvalidOperationException", "statics broke");
        }
    };

    int g_NativeFailingRuns = 0;

    class NativeFailingStatics : public ScriptObject
    {
        TARVO_CLASS_NAMED(NativeFailingStatics, ScriptObject, "NativeFailingStatics", "", "")
    public:
        static void StaticCtor()
        {
            ++g_NativeFailingRuns;
            // A native exception rather than a script one; the guard converts it before wrapping
            // it, so it shows up as an OutOfMemoryException inside.
            throw std::bad_alloc();
        }
    };

    // Runs body on another attached thread inside an access scope.
    template<class Body>
    std::thread OnAttachedThread(Body body)
    {
        // The body is copied into the thread, but what it captured by reference is not, so a
        // caller must join before its locals go away.
        return std::thread([body] {
            ScriptRuntime::AttachCurrentThread();
            {
                // The inner braces end the access scope before the thread detaches.
                ScriptAccessScope scope;
                body();
            }
            ScriptRuntime::DetachCurrentThread();
        });
    }

    // Gives the exception that initialising T raises, or a null reference when it succeeds.
    template<class T>
    Ref<Exception> InitializationFailure()
    {
        Ref<Exception> failure;
        try
        {
            EnsureClassInitialized<T>();
        }
        catch (Exception* exception)
        {
            failure = RefTo(exception);
        }
        // The exception was caught by hand, so the thread's in-flight slot is cleared by hand too,
        // once failure has taken the pointer.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        return failure;
    }
}

TEST_F(ScriptClassInitializationTest, RunsOnceUnderTwoThreadsAndBothSeeTheStatics)
{
    std::atomic<int> seen{0};
    std::thread other = OnAttachedThread([&] {
        EnsureClassInitialized<SlowStatics>();
        seen.fetch_add(SlowStatics::s_Value.load());
    });
    EnsureClassInitialized<SlowStatics>();
    seen.fetch_add(SlowStatics::s_Value.load());
    other.join();
    EXPECT_EQ(1, g_SlowRuns.load());
    // Both threads read 5 after their check, 5 + 5 = 10; one that passed while the constructor
    // slept would add 0 and leave 5.
    EXPECT_EQ(10, seen.load());
}

TEST_F(ScriptClassInitializationTest, ReentryOnTheInitialisingThreadPasses)
{
    EnsureClassInitialized<ReentrantStatics>();
    EnsureClassInitialized<ReentrantStatics>();
    // One run covers both the nested call and the second call above.
    EXPECT_EQ(1, g_ReentrantDepth.load());
}

TEST_F(ScriptClassInitializationTest, ReentryDoesNotLetOtherThreadsPastARunningInitialiser)
{
    std::atomic<int> seen{-1};
    // Written by the other thread and read only after the join, so it needs no atomic.
    bool reentrySeen = false;
    std::thread other = OnAttachedThread([&] {
        reentrySeen = WaitFor(g_ReenteredEarly);
        g_OtherArriving.store(true);
        EnsureClassInitialized<EarlyReentryStatics>();
        seen.store(EarlyReentryStatics::s_Value.load());
    });
    EnsureClassInitialized<EarlyReentryStatics>();
    other.join();
    // Both waits must have ended by a signal: after a timeout the threads did not meet inside the
    // constructor, and a 9 would prove nothing.
    ASSERT_TRUE(reentrySeen);
    ASSERT_TRUE(EarlyReentryStatics::s_OtherSignalled);
    EXPECT_EQ(9, seen.load()) << "the other thread passed before the constructor ended";
}

TEST_F(ScriptClassInitializationTest, AThrowingInitialiserGivesTypeInitializationExceptionNowAndLater)
{
    ScriptFrameScope frame;
    Ref<Exception> first = InitializationFailure<FailingStatics>();
    Ref<Exception> later = InitializationFailure<FailingStatics>();
    ASSERT_TRUE(Is<TypeInitializationException>(first));
    EXPECT_EQ("The type initializer for 'Tests.Deep.FailingStatics' threw an exception.", ScriptStringToUTF8(first->GetMessage()));
    ASSERT_TRUE(Is<InvalidOperationException>(first->GetInnerException()));
    EXPECT_EQ("statics broke", ScriptStringToUTF8(first->GetInnerException()->GetMessage()));
    // The same object, not an equal one: the guard raises its stored failure again without running
    // the constructor a second time.
    EXPECT_TRUE(later == first);
    EXPECT_EQ(1, g_FailingRuns);

    Ref<Exception> native = InitializationFailure<NativeFailingStatics>();
    ASSERT_TRUE(Is<TypeInitializationException>(native));
    EXPECT_EQ("The type initializer for 'NativeFailingStatics' threw an exception.", ScriptStringToUTF8(native->GetMessage()));
    EXPECT_TRUE(Is<OutOfMemoryException>(native->GetInnerException()));
    EXPECT_EQ(1, g_NativeFailingRuns);
}

TEST_F(ScriptClassInitializationTest, TheFailureSurvivesCollections)
{
    // The result is dropped on purpose, which leaves it to the guard's m_Failure to keep the
    // exception through the collection. Whether this call runs the constructor or meets an earlier
    // failure depends on the tests before it; both end with the failure stored.
    InitializationFailure<FailingStatics>();
    ScriptRuntime::FullGarbageCollectExact();
    ScriptFrameScope frame;
    Ref<Exception> failure = InitializationFailure<FailingStatics>();
    ASSERT_TRUE(Is<TypeInitializationException>(failure));
    EXPECT_EQ("statics broke", ScriptStringToUTF8(failure->GetInnerException()->GetMessage()));
}
