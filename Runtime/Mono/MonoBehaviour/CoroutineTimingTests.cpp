// Where in the frames of the player loop a coroutine resumes after each kind
// of yield, and what yielding a coroutine or an operation waits for.
#include "Runtime/Mono/MonoBehaviour/CoroutineTestSupport.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace CoroutineTests;
    using TarvoEngine::WaitForEndOfFrame;
    using TarvoEngine::WaitForFixedUpdate;
    using TarvoEngine::WaitForRealTime;
    using TarvoEngine::WaitForSeconds;

    // Each starter runs inside the first Update of a new Stepper, in frame 1. The "resumed" entry
    // is then looked up together with its two neighbours, which pins down the phase of the frame
    // and not just its number.
    TEST_F(CoroutineTest, EachYieldResumesAtItsPlaceInThePlayerLoop)
    {
        struct Case
        {
            const char* what;
            // Run by the Stepper's first Update, with the behaviour itself as the argument.
            Starter start;
            // Only the real-time case uses 0: scaled time stands still there, so a wait measured
            // in it would not end.
            float timeScale;
            // The entries around "<frame>:resumed": the step before it and after.
            Lines around;
        };
        // Started in Update of frame 1; frames are 0.125 s apart in scaled and
        // in real time (at time scale 1).
        const Case cases[] = {
            { "null: the next frame, after Update", [](Ref<ScriptBehaviour> o) { o->StartCoroutine(Wait(nullptr)); }, 1.0f,
                { "2:Update", "2:resumed", "2:LateUpdate" } },
            { "WaitForSeconds(0): never the same frame", [](Ref<ScriptBehaviour> o) { o->StartCoroutine(Wait(New<WaitForSeconds>(0.0f))); }, 1.0f,
                { "2:Update", "2:resumed", "2:LateUpdate" } },
            { "WaitForSeconds(0.5): the first frame 0.5 s later or more",
                [](Ref<ScriptBehaviour> o) { o->StartCoroutine(Wait(New<WaitForSeconds>(0.5f))); }, 1.0f, { "5:Update", "5:resumed", "5:LateUpdate" } },
            { "WaitForFixedUpdate: the next fixed step", [](Ref<ScriptBehaviour> o) { o->StartCoroutine(Wait(New<WaitForFixedUpdate>())); }, 1.0f,
                { "2:FixedUpdate", "2:resumed", "2:FixedUpdate" } },
            { "WaitForEndOfFrame: after rendering this frame", [](Ref<ScriptBehaviour> o) { o->StartCoroutine(Wait(New<WaitForEndOfFrame>())); },
                1.0f, { "1:render", "1:resumed", "2:FixedUpdate" } },
            { "nested: in the step it ends, before a later coroutine",
                [](Ref<ScriptBehaviour> o) {
                    // The nested coroutine is created by the yield, ahead of "later". Both are due
                    // in frame 2, and the outer one resumes between their two ends.
                    o->StartCoroutine(Wait(AsYielded(Frames("nested", 1))));
                    o->StartCoroutine(Frames("later", 1));
                },
                1.0f, { "2:nested end", "2:resumed", "2:later end" } },
            { "a polled wait already over: the same frame", [](Ref<ScriptBehaviour> o) { o->StartCoroutine(Wait(New<Gate>())); }, 1.0f,
                { "1:waiting", "1:resumed", "1:LateUpdate" } },
            { "WaitForRealTime(1) at time scale 0: after a second of real time",
                [](Ref<ScriptBehaviour> o) { o->StartCoroutine(Wait(New<WaitForRealTime>(1.0f))); }, 0.0f, { "9:Update", "9:resumed", "9:LateUpdate" } },
            { "the start of a coroutine that ended at once (null): the next frame",
                [](Ref<ScriptBehaviour> o) { o->StartCoroutine(Wait(o->StartCoroutine(Frames("at once", 0)))); }, 1.0f,
                { "2:Update", "2:resumed", "2:LateUpdate" } },
            { "a running coroutine: in the step it ends",
                [](Ref<ScriptBehaviour> o) { o->StartCoroutine(Wait(o->StartCoroutine(Frames("awaited", 2)))); }, 1.0f,
                { "3:awaited end", "3:resumed", "3:LateUpdate" } },
            { "a kept coroutine that has ended: at once",
                [](Ref<ScriptBehaviour> o) { o->StartCoroutine(WaitLater(o->StartCoroutine(Frames("awaited", 1)))); }, 1.0f,
                { "3:waiting", "3:resumed", "3:LateUpdate" } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            // Set for each case, so the scale of 0 does not carry over into the next one.
            m_Time->SetTimeScale(c.timeScale);
            // Past the first frames, which the time manager steps apart.
            CurrentFrame() = -2;
            // Counts from -2 up to 0, which makes the first frame of the new behaviour frame 1.
            RunFrames(2);
            Log().clear();
            // Has to be set before the behaviour is made and gets its first Update, as that is the
            // call that uses it.
            Stepper::s_FirstUpdate = c.start;
            ::MonoBehaviour* behaviour = MakeBehaviour(Stepper::StaticClass());
            // Covers the longest wait: one real second is 8 frames of 0.125 s, so a wait begun in
            // frame 1 is over in frame 9. Likewise 0.5 s are 4 frames and end in frame 5.
            RunFrames(10);
            EXPECT_EQ(c.around, Around(c.around[1]));
            // The neighbours alone would not show a second resume; this allows exactly one in the
            // ten frames.
            EXPECT_EQ(Lines{ c.around[1] }, Matching("resumed"));
            DestroyObjectImmediate(behaviour);
        }
    }

    // So many that resuming each yield from within the one before would need a million nested
    // calls.
    constexpr int32_t kManyYields = 1000000;

    // Waits two frames, then yields the value kManyYields times.
    Ref<IEnumerator> YieldOften(Ref<ScriptObject> value)
    {
        // Started in frame 1, this is past both waits in frame 3. The "ended" coroutine of the
        // second case finishes in frame 2, so it is already over when it is first yielded.
        co_yield nullptr;
        co_yield nullptr;
        Record("yielding");
        for (int32_t i = 0; i < kManyYields; ++i)
            co_yield value;
        Record("through");
    }

    // "3:yielding", "3:through" and "3:LateUpdate" must be neighbours: all the yields are worked
    // off between two entries of one frame.
    TEST_F(CoroutineTest, YieldsThatAreAlreadyOverGoOnInTheSameFrameHoweverManyFollow)
    {
        struct Case
        {
            const char* what;
            Starter start;
        };
        const Case cases[] = {
            { "an open polled wait", [](Ref<ScriptBehaviour> o) { o->StartCoroutine(YieldOften(New<Gate>())); } },
            { "a kept coroutine that has ended", [](Ref<ScriptBehaviour> o) { o->StartCoroutine(YieldOften(o->StartCoroutine(Frames("ended", 1)))); } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            CurrentFrame() = -2;
            RunFrames(2);
            Log().clear();
            Stepper::s_FirstUpdate = c.start;
            ::MonoBehaviour* behaviour = MakeBehaviour(Stepper::StaticClass());
            // Stops at frame 3, the one in which the yielding begins; had it spilled into a later
            // frame, "through" would be missing.
            RunFrames(3);
            EXPECT_EQ((Lines{ "3:yielding", "3:through", "3:LateUpdate" }), Around("3:through"));
            DestroyObjectImmediate(behaviour);
        }
    }

    // The first waiter keeps its place. The second is refused with a message and is not resumed,
    // even two frames after the awaited coroutine has ended.
    TEST_F(CoroutineTest, OnlyOneCoroutineWaitsForAnother)
    {
        Ref<ScriptBehaviour> owner = Wrapper(MakeBehaviour(Stepper::StaticClass()));
        // Opened before the coroutines start, because the refusal is logged as soon as the second
        // one yields.
        LogCapture log;
        Ref<TarvoEngine::Coroutine> awaited = owner->StartCoroutine(Frames("awaited", 2));
        owner->StartCoroutine(WaitNamed("first", awaited));
        owner->StartCoroutine(WaitNamed("second", awaited));
        EXPECT_TRUE(log.ExpectMessage("Another coroutine is already waiting for this coroutine!\n"
                                      "Currently only one coroutine can wait for another coroutine!",
            kLogTypeLog));
        RunFrames(4);
        EXPECT_EQ((Lines{ "2:awaited end", "2:first resumed" }), Matching(" "));
    }

    // Unlike a coroutine awaited twice, an operation yielded twice does not leave the second
    // coroutine hanging: it logs an error and goes on in the next frame, while the first still
    // waits for the completion.
    TEST_F(CoroutineTest, AnOperationYieldedTwiceResumesTheSecondCoroutineNextFrame)
    {
        Ref<ScriptBehaviour> owner = Wrapper(MakeBehaviour(Stepper::StaticClass()));
        TestOperation* native = NewWithLabel<TestOperation>(kMemTest);
        Ref<TarvoEngine::AsyncOperation> operation = ScriptObjectOf(*native);
        {
            LogCapture log;
            owner->StartCoroutine(WaitNamed("first", operation));
            owner->StartCoroutine(WaitNamed("second", operation));
            EXPECT_TRUE(log.ExpectMessage("This asynchronous operation is already being yielded from another coroutine. "
                                          "An asynchronous operation can only be yielded once.",
                kLogTypeError));
        }
        // The operation is not done yet, so after two frames only the second coroutine has gone
        // on.
        RunFrames(2);
        EXPECT_EQ(Lines{ "1:second resumed" }, Matching("resumed"));
        // Besides the test and the script object, the first coroutine holds
        // the operation until it has gone on.
        EXPECT_EQ(3, native->GetRefCount());
        native->done = true;
        // Resumes the first coroutine inside this call. No further frame is run, hence the entry
        // "2:first resumed".
        native->InvokeCompletionCallback();
        EXPECT_EQ((Lines{ "1:second resumed", "2:first resumed" }), Matching("resumed"));
        // The coroutine's reference is gone; those of the test and of the script object are left.
        EXPECT_EQ(2, native->GetRefCount());
        native->Release();
    }
}
