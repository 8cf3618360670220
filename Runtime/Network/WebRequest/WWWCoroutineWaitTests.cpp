// A behaviour's coroutine yielding a script WWW, through the real player
// loop and delayed calls, with a request the test ends or cancels.
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Runtime/Mono/MonoBehaviour/CoroutineTestSupport.h"
#include "Runtime/Mono/MonoBehaviour/Coroutine.h"
#include "Runtime/Network/WebRequest/WWWCoroutineWait.h"
#include "Runtime/Network/WebRequest/WWWTestSupport.h"
#include "Scripts/Engine/Networking/WWW.h"

namespace WWWCoroutineWaitTests
{
    using namespace CoroutineTests;

    // Counts the requests alive, so a test sees its waiter's reference go.
    class CountedWWW : public TestWWW
    {
    public:
        CountedWWW() : TestWWW("http://127.0.0.1/wait", false) { ++s_Live; }
        ~CountedWWW() override { --s_Live; }
        static inline int s_Live = 0;
    };

    class WWWCoroutineWait : public CoroutineTest
    {
    protected:
        void SetUp() override
        {
            CoroutineTest::SetUp();
            InstallWWWCoroutineWait();
            m_Request = NewWithLabel<CountedWWW>(kMemWebRequest);
            m_Owner = MakeBehaviour(Stepper::StaticClass());
            m_Records = LiveRecords();
        }
        void TearDown() override
        {
            if (m_Request != nullptr)
                m_Request->Release();
            RemoveWWWCoroutineWait();
        }

        // Starts the waiting coroutine on the owner with a script WWW that
        // holds the request (or none).
        Ref<TarvoEngine::Coroutine> StartWaiting(WWW* request)
        {
            Ref<TarvoEngine::WWW> script = New<TarvoEngine::WWW>();
            script->m_Ptr = reinterpret_cast<intptr_t>(request);
            Ref<TarvoEngine::Coroutine> coroutine = Wrapper(m_Owner)->StartCoroutine(Wait(script));
            script->m_Ptr = 0;
            return coroutine;
        }

        // Coroutine records left once the script objects that point at them
        // are finalized.
        static int32_t LiveRecords()
        {
            ScriptRuntime::FullGarbageCollectExact();
            ScriptRuntime::FullGarbageCollectExact();
            return Coroutine::GetLiveCount();
        }

        // Drops the test's reference: true when the request is then gone,
        // that is, the wait holds none any more.
        bool ReleaseIsLast()
        {
            const int live = CountedWWW::s_Live;
            m_Request->Release();
            m_Request = nullptr;
            return CountedWWW::s_Live == live - 1;
        }

        CountedWWW* m_Request = nullptr;
        ::MonoBehaviour* m_Owner = nullptr;
        int32_t m_Records = 0;
    };

    TEST_F(WWWCoroutineWait, TheCoroutineResumesInTheFrameTheRequestIsDone)
    {
        {
            ScriptFrameScope frame;
            StartWaiting(m_Request);
        }
        RunFrames(3);
        EXPECT_EQ(Lines{ "0:waiting" }, Matching("ing"));
        EXPECT_TRUE(Matching("resumed").empty());
        m_Request->finished = true;
        RunFrames(2);
        const Lines resumed = Matching("resumed");
        ASSERT_EQ(Lines{ "4:resumed" }, resumed);
        // Resumed after Update, where the delayed calls of the frame run.
        EXPECT_EQ("4:Update", Around("4:resumed")[0]);
        EXPECT_EQ(0, m_Request->cancels);
        EXPECT_TRUE(ReleaseIsLast());
        EXPECT_EQ(m_Records, LiveRecords());
    }

    TEST_F(WWWCoroutineWait, AStoppedCoroutineCancelsTheRequestAndIsNotResumed)
    {
        {
            ScriptFrameScope frame;
            Ref<TarvoEngine::Coroutine> coroutine = StartWaiting(m_Request);
            RunFrames(1);
            Wrapper(m_Owner)->StopCoroutine(coroutine);
        }
        RunFrames(2);
        EXPECT_EQ(1, m_Request->cancels);
        EXPECT_TRUE(Matching("resumed").empty());
        EXPECT_TRUE(ReleaseIsLast());
    }

    TEST_F(WWWCoroutineWait, ADestroyedOwnerReleasesTheWaiterWithoutACancel)
    {
        {
            ScriptFrameScope frame;
            StartWaiting(m_Request);
        }
        RunFrames(1);
        DestroyObjectImmediate(m_Owner);
        m_Request->finished = true;
        RunFrames(2);
        EXPECT_EQ(0, m_Request->cancels);
        EXPECT_TRUE(Matching("resumed").empty());
        EXPECT_TRUE(ReleaseIsLast());
    }

    TEST_F(WWWCoroutineWait, AScriptWWWWithoutARequestEndsTheCoroutine)
    {
        {
            ScriptFrameScope frame;
            StartWaiting(nullptr);
        }
        RunFrames(2);
        EXPECT_EQ(Lines{ "0:waiting" }, Matching("ing"));
        EXPECT_TRUE(Matching("resumed").empty());
        EXPECT_EQ(m_Records, LiveRecords());
    }
}
