// Starting and stopping a behaviour's coroutines, their internal calls, and
// the life of the native records behind them.
#include "Runtime/Mono/MonoBehaviour/CoroutineTestSupport.h"
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace CoroutineTests;

    // Collects without scanning the stack, so script Coroutine objects that
    // only dead locals pointed at are finalized.
    void CollectFinalizedRecords()
    {
        // Callers compare GetLiveCount right after this, so the finalizers of dead Coroutine
        // objects have to be done by the time it returns.
        ScriptRuntime::FullGarbageCollectExact();
        ScriptRuntime::FullGarbageCollectExact();
    }

    // Each case makes its own Stepper with the frame counter at 0, so a logged prefix is the
    // number of frames since the start. Frames("routine", 1) started in frame 0 therefore ends
    // with "1:routine end", and the first step of "Twice" shows up as "0:Twice x begin", before a
    // frame has run.
    TEST_F(CoroutineTest, StartingRunsTheFirstStepOrLogsWhyNot)
    {
        struct Case
        {
            const char* what;
            // Passed on to MakeBehaviour; with false the start is refused and the message names
            // the game object 'Holder'.
            bool active;
            // Returns the script Coroutine object (or null).
            Ref<TarvoEngine::Coroutine> (*start)(Ref<ScriptBehaviour> owner);
            // False for refused starts, but also for "Plain", which is called without an error and
            // yields no coroutine to hand back.
            bool returnsObject;
            const char* message; // null: none
            LogType type;
            // Compared with the entries that contain a space, which leaves out single-word ones
            // such as "1:Update".
            Lines log; // after two frames
        };
        const Case cases[] = {
            { "from an enumerator", true, [](Ref<ScriptBehaviour> o) { return o->StartCoroutine(Frames("routine", 1)); }, true, nullptr, kLogTypeLog,
                { "1:routine end" } },
            { "by name with a value", true, [](Ref<ScriptBehaviour> o) { return o->StartCoroutine(Text("Twice"), Text("x")); }, true, nullptr,
                kLogTypeLog, { "0:Twice x begin", "2:Twice x end" } },
            { "by name alone: as with a null value", true, [](Ref<ScriptBehaviour> o) { return o->StartCoroutine(Text("Twice")); }, false,
                "Failed to call function Twice of class Stepper\nCalling function Twice with no parameters but the function requires 1.", kLogTypeError,
                {} },
            { "by name with a null value", true, [](Ref<ScriptBehaviour> o) { return o->StartCoroutine(Text("Twice"), Ref<ScriptObject>()); }, false,
                "Failed to call function Twice of class Stepper\nCalling function Twice with no parameters but the function requires 1.", kLogTypeError,
                {} },
            { "by name of a method that is no coroutine: only called", true,
                [](Ref<ScriptBehaviour> o) { return o->StartCoroutine(Text("Plain"), Text("x")); }, false, nullptr, kLogTypeLog, { "0:Plain called" } },
            { "by a name the class lacks", true, [](Ref<ScriptBehaviour> o) { return o->StartCoroutine(Text("Missing")); }, false,
                "Coroutine 'Missing' couldn't be started!", kLogTypeError, {} },
            { "from an enumerator on an inactive object", false, [](Ref<ScriptBehaviour> o) { return o->StartCoroutine(Frames("routine", 1)); }, false,
                "Coroutine couldn't be started because the the game object 'Holder' is inactive!", kLogTypeError, {} },
            { "by name on an inactive object", false, [](Ref<ScriptBehaviour> o) { return o->StartCoroutine(Text("Twice")); }, false,
                "Coroutine 'Twice' couldn't be started because the the game object 'Holder' is inactive!", kLogTypeError, {} },
            { "a step that throws ends only that coroutine", true,
                [](Ref<ScriptBehaviour> o) {
                    // The throwing coroutine starts first and its result is dropped. The object
                    // returned belongs to "other", whose "2:other end" shows that the exception
                    // did not reach it.
                    o->StartCoroutine(Text("Throwing"));
                    return o->StartCoroutine(Frames("other", 2));
                },
                true, "IndexOutOfRangeException: Index was outside the bounds of the array.", kLogTypeException, { "2:other end" } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            // The log and the frame counter outlive a case, so both are reset before the behaviour
            // exists and can record anything.
            Log().clear();
            CurrentFrame() = 0;
            ::MonoBehaviour* behaviour = MakeBehaviour(Stepper::StaticClass(), c.active);
            {
                // Has to be in place before the start, since a refusal is logged during the
                // StartCoroutine call itself.
                LogCapture log;
                Ref<TarvoEngine::Coroutine> started = c.start(Wrapper(behaviour));
                EXPECT_EQ(c.returnsObject, !started.IsNull());
                // Two frames are enough for the slowest cases, "Twice" and Frames("other", 2),
                // which both end in frame 2.
                RunFrames(2);
                if (c.message != nullptr)
                {
                    EXPECT_TRUE(log.ExpectMessage(c.message, c.type));
                }
            }
            EXPECT_EQ(c.log, Matching(" "));
            DestroyObjectImmediate(behaviour);
        }
    }

    // Calls CreateCoroutine directly with a string in place of an enumerator, as the typed
    // StartCoroutine overloads would not take one.
    TEST_F(CoroutineTest, AnEnumeratorWithoutMoveNextCannotStart)
    {
        ::MonoBehaviour* behaviour = MakeBehaviour(Stepper::StaticClass());
        // The baseline for the last check: a failed start must not leave a record behind.
        const int32_t records = Coroutine::GetLiveCount();
        LogCapture log;
        ::Coroutine* coroutine = nullptr;
        // Without a method there is no name to report, so the message is the general one. The same
        // failure with a method, below, puts that method's name into the text.
        EXPECT_FALSE(behaviour->CreateCoroutine(Scripting::NewString("no enumerator"), ScriptingMethod(), &coroutine));
        EXPECT_TRUE(log.ExpectMessage("Coroutine couldn't be started!", kLogTypeLog));
        const ScriptingMethod twice = behaviour->FindMethod("Twice");
        EXPECT_FALSE(behaviour->CreateCoroutine(Scripting::NewString("no enumerator"), twice, &coroutine));
        EXPECT_TRUE(log.ExpectMessage("Coroutine 'Twice' couldn't be started!", kLogTypeLog));
        // The output pointer was null before both calls and has to stay so when they fail.
        EXPECT_EQ(nullptr, coroutine);
        EXPECT_EQ(records, Coroutine::GetLiveCount());
    }

    // The expected lines in time order: the first starter begins in frame 1 and ends in frame 2.
    // The watcher's first run goes from 1 to 2, and its second begins in 2 and is stopped. The
    // last starter begins in 3 and is stopped as well, so neither a "3:visible end" nor a "4:Start
    // end" follows.
    TEST_F(CoroutineTest, StartAndMessageMethodsReturningAnEnumeratorRunAsCoroutinesOfTheirName)
    {
        const MessageData none{ nullptr, {}, nullptr };
        MakeBehaviour(EnumeratorStarter::StaticClass());
        RunFrames(1);
        // Messages for all behaviours reach a disabled one too.
        ::MonoBehaviour* watcher = MakeBehaviour(VisibleWatcher::StaticClass());
        watcher->SetEnabled(false);
        // The first step runs inside the message call, which is why "1:visible begin" still
        // carries frame 1.
        SendMessageToComponent(*watcher, EngineMessages::OnBecameVisible, none);
        RunFrames(1);
        SendMessageToComponent(*watcher, EngineMessages::OnBecameVisible, none);
        // Nobody started this coroutine by name through StartCoroutine; stopping it works only if
        // it was filed under the name of its message method.
        watcher->StopCoroutineByName("OnBecameVisible");
        ::MonoBehaviour* stopped = MakeBehaviour(EnumeratorStarter::StaticClass());
        RunFrames(1);
        stopped->StopCoroutineByName("Start");
        // One frame more than the stopped Start would have needed to end, so a coroutine that
        // survived would show in the log.
        RunFrames(2);
        EXPECT_EQ((Lines{ "1:Start begin", "1:visible begin", "2:Start end", "2:visible end", "2:visible begin", "3:Start begin" }), Matching(" "));
    }

    // All stops happen in frame 0, after c has logged its first step and while a, b and d are
    // waiting. What is missing from the list of all lines is then the work of the stop alone.
    TEST_F(CoroutineTest, StoppingEndsTheChosenCoroutines)
    {
        enum Stop
        {
            kByName,
            kByEnumerator,
            // Stops through the script object StartCoroutine returned, not through the enumerator
            // it was started from.
            kByObject,
            kAll,
            kDisable,
            // Followed at once by an activation, see the switch below.
            kDeactivate
        };
        struct Case
        {
            const char* what;
            Stop stop;
            // Used by kByName only; null for the other stops.
            const char* name;
            Lines log; // after four frames
        };
        // Coroutines, oldest first: a and b started by the name "WaitOnGate"
        // wait for gates (nested coroutines, so no frame continuation of
        // theirs carries the name); c runs an enumerator of "Twice"; d waits
        // for c.
        const Lines all = { "0:Twice c begin", "1:a resumed", "1:b resumed", "2:Twice c end", "2:d resumed" };
        // Stopping "WaitOnGate" by name takes a and leaves b, although both carry the name.
        // Stopping c also loses "2:d resumed", because d waits for c and goes with it.
        const Case cases[] = {
            { "by name: only the oldest started by that name", kByName, "WaitOnGate",
                { "0:Twice c begin", "1:b resumed", "2:Twice c end", "2:d resumed" } },
            { "by name: never one started from an enumerator", kByName, "Twice", all },
            { "by the enumerator: it and its waiter", kByEnumerator, nullptr, { "0:Twice c begin", "1:a resumed", "1:b resumed" } },
            { "by the awaited object: it and its waiter", kByObject, nullptr, { "0:Twice c begin", "1:a resumed", "1:b resumed" } },
            { "all", kAll, nullptr, { "0:Twice c begin" } },
            { "disabling stops nothing", kDisable, nullptr, all },
            { "deactivating stops all for good", kDeactivate, nullptr, { "0:Twice c begin" } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            Log().clear();
            CurrentFrame() = 0;
            ::MonoBehaviour* behaviour = MakeBehaviour(Stepper::StaticClass());
            Ref<Stepper> owner = Cast<Stepper>(Wrapper(behaviour));
            Ref<Gate> gateA = New<Gate>();
            Ref<Gate> gateB = New<Gate>();
            gateA->label = 'a';
            gateB->label = 'b';
            // Closed gates keep a and b waiting until the stop is done; open ones would let them
            // resume before it.
            gateA->closed = gateB->closed = true;
            owner->StartCoroutine(Text("WaitOnGate"), gateA);
            owner->StartCoroutine(Text("WaitOnGate"), gateB);
            // Kept in a local because kByEnumerator has to pass the very object the coroutine was
            // started from.
            Ref<IEnumerator> enumerator = owner->Twice(Text("c"));
            Ref<TarvoEngine::Coroutine> awaited = owner->StartCoroutine(enumerator);
            owner->StartCoroutine(WaitNamed("d", awaited));
            switch (c.stop)
            {
                case kByName: owner->StopCoroutine(Text(c.name)); break;
                case kByEnumerator: owner->StopCoroutine(enumerator); break;
                case kByObject: owner->StopCoroutine(awaited); break;
                case kAll: owner->StopAllCoroutines(); break;
                case kDisable: behaviour->SetEnabled(false); break;
                case kDeactivate:
                    // The object is active again before a frame runs. Lines that stay away thus
                    // prove that the coroutines are gone, not merely paused while the object was
                    // inactive.
                    behaviour->GetGameObject()->Deactivate(kNormalDeactivate);
                    behaviour->GetGameObject()->Activate();
                    break;
            }
            // Opened only after the stop, so that a and b, where they still exist, resume in frame
            // 1.
            gateA->closed = gateB->closed = false;
            // The last expected line falls in frame 2; two further frames would reveal a coroutine
            // that resumed late.
            RunFrames(4);
            EXPECT_EQ(c.log, Matching(" "));
            DestroyObjectImmediate(behaviour);
        }
    }

    // Records only after a resume, so the start alone leaves no "step" in the log.
    Ref<IEnumerator> NullForEver()
    {
        for (;;)
        {
            co_yield nullptr;
            Record("step");
        }
    }
    // Records "step" once, when the operation has completed, and then waits for a next frame again
    // and again without recording more.
    Ref<IEnumerator> OperationThenNullForEver(Ref<ScriptObject> operation)
    {
        co_yield operation;
        Record("step");
        for (;;)
            co_yield nullptr;
    }

    // The coroutine belongs to owner, yet the stop goes through other. The owner's pending step
    // then meets a stopped coroutine and logs the error in place of resuming it. Both variants end
    // up waiting on a null yield; they differ in whether an operation was waited for first.
    TEST_F(CoroutineTest, StoppingThroughAnotherBehaviourLeavesOneContinueFailure)
    {
        for (const bool afterOperation : { false, true })
        {
            SCOPED_TRACE(afterOperation ? "after waiting for an operation" : "waiting for the next frame");
            Log().clear();
            CurrentFrame() = 0;
            // Clears out objects left by earlier tests or by the previous pass. Finalized later,
            // they would lower the live count and spoil the comparison with the baseline.
            CollectFinalizedRecords();
            const int32_t records = Coroutine::GetLiveCount();
            ::MonoBehaviour* owner = MakeBehaviour(Stepper::StaticClass());
            ::MonoBehaviour* other = MakeBehaviour(Stepper::StaticClass(), true, "Other");
            // The test holds its own reference and gives it back with Release at the end of the
            // pass.
            TestOperation* native = NewWithLabel<TestOperation>(kMemTest);
            {
                // The script references made inside end with this scope, so the collection after
                // it can finalize the Coroutine object.
                ScriptFrameScope frame;
                Ref<TarvoEngine::Coroutine> coroutine;
                if (afterOperation)
                {
                    Ref<TarvoEngine::AsyncOperation> operation = ScriptObjectOf(*native);
                    coroutine = Wrapper(owner)->StartCoroutine(OperationThenNullForEver(operation));
                    // Resumes the coroutine within this call, still in frame 0: "0:step" is there
                    // before any frame has run, and the coroutine now waits on its null yield.
                    native->InvokeCompletionCallback();
                }
                else
                    coroutine = Wrapper(owner)->StartCoroutine(NullForEver());
                EXPECT_EQ(afterOperation ? Lines{ "0:step" } : Lines{}, Matching("step"));
                LogCapture log;
                Wrapper(other)->StopCoroutine(coroutine);
                // The pending step comes up in the first of these frames; the second shows that
                // nothing further is resumed.
                RunFrames(2);
                EXPECT_TRUE(log.ExpectMessage("Coroutine continue failure", kLogTypeError));
                EXPECT_EQ(afterOperation ? Lines{ "0:step" } : Lines{}, Matching("step"));
                // The script object is still referenced by the local, which keeps the record alive
                // after the coroutine was stopped.
                EXPECT_EQ(records + 1, Coroutine::GetLiveCount());
            }
            // Once its script object is finalized the record goes.
            CollectFinalizedRecords();
            EXPECT_EQ(records, Coroutine::GetLiveCount());
            native->Release();
            DestroyObjectImmediate(owner);
            DestroyObjectImmediate(other);
        }
    }

    // Two records with different ends: "short" is over after one frame and goes with its script
    // object, while "long" outlives its script object and goes with its behaviour.
    TEST_F(CoroutineTest, AFinalizedCoroutineObjectFreesItsRecord)
    {
        ::MonoBehaviour* behaviour = MakeBehaviour(Stepper::StaticClass());
        // Takes the baseline after a collection, so that the counts below change only through the
        // two coroutines started here.
        CollectFinalizedRecords();
        const int32_t records = Coroutine::GetLiveCount();
        {
            ScriptFrameScope frame;
            Wrapper(behaviour)->StartCoroutine(Frames("short", 1));
            Wrapper(behaviour)->StartCoroutine(Frames("long", 100));
        }
        RunFrames(2);
        // "short" ended; its object still points at its record.
        EXPECT_EQ(records + 2, Coroutine::GetLiveCount());
        CollectFinalizedRecords();
        // The running one stays for its pending step.
        EXPECT_EQ(records + 1, Coroutine::GetLiveCount());
        // Destroying the behaviour stops its coroutines, which releases the record of "long" with
        // its 98 frames still to go.
        DestroyObjectImmediate(behaviour);
        EXPECT_EQ(records, Coroutine::GetLiveCount());
    }

    // Brings about by hand a state in which a record is about to be freed while still linked into
    // a list. The release must log the assertion and also unlink the node, or the list would keep
    // a pointer to freed memory.
    TEST_F(CoroutineTest, ARecordFreedByItsScriptObjectLeavesNoNodeInTheList)
    {
        ::MonoBehaviour* behaviour = MakeBehaviour(Stepper::StaticClass());
        const int32_t records = Coroutine::GetLiveCount();
        // Declared before the record is made and local to the test, so its emptiness can be
        // checked after the record is gone.
        IntrusiveList<::Coroutine> list;
        ::Coroutine* coroutine = ::Coroutine::Allocate(*behaviour, Scripting::NewString("unused"), ScriptingMethod(), ScriptingMethod(), ScriptingMethod());
        list.push_front(*coroutine);
        // With no reference counted and only the script side marked as holding on, the release
        // below is the last one and frees the record.
        coroutine->m_RefCount = 0;
        coroutine->m_IsReferencedByScript = 1;
        LogCapture log;
        ::Coroutine::ReleaseFromScript(coroutine);
        EXPECT_TRUE(log.ExpectMessage("coroutine->IsInList()", kLogTypeError));
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(records, Coroutine::GetLiveCount());
    }

    // The class and message of the script exception the body raised.
    template<class Body>
    std::string Raised(Body body)
    {
        // Returned unchanged when the body finishes without a script exception, so "nothing" in an
        // expectation means that the call went through.
        std::string raised = "nothing";
        try
        {
            body();
        }
        catch (Exception* e)
        {
            HandledScriptException handled;
            const Ref<String> message = e->GetMessage();
            // The class name, a space and the quoted message, as in NullReferenceException
            // "(null)". A null message gives the same empty quotes as an empty one.
            raised = std::string(Scripting::GetClassName(e->GetClass())) + " \"" + (message.IsNull() ? "" : message->ToUTF8().c_str()) + "\"";
        }
        return raised;
    }

    // The messages tell two failures apart: a null argument to a live behaviour gives "(null)",
    // and a behaviour already destroyed gives an empty message.
    TEST_F(CoroutineTest, InternalCallsCheckTheirReceiverAndArguments)
    {
        ::MonoBehaviour* behaviour = MakeBehaviour(Stepper::StaticClass());
        // Held in a local so that the script object can still be called after its native behaviour
        // has been destroyed.
        Ref<ScriptBehaviour> owner = Wrapper(behaviour);
        EXPECT_EQ("NullReferenceException \"(null)\"", Raised([&] { owner->StartCoroutine(Ref<IEnumerator>()); }));
        EXPECT_EQ("NullReferenceException \"(null)\"", Raised([&] { owner->StartCoroutine(Ref<String>(), Ref<ScriptObject>()); }));
        EXPECT_EQ("NullReferenceException \"(null)\"", Raised([&] { owner->StopCoroutine(Ref<IEnumerator>()); }));
        EXPECT_EQ("NullReferenceException \"(null)\"", Raised([&] { owner->StopCoroutine(Ref<TarvoEngine::Coroutine>()); }));
        // A null name stops nothing.
        owner->StartCoroutine(Text("Twice"), Text("x"));
        EXPECT_EQ("nothing", Raised([&] { owner->StopCoroutine(Ref<String>()); }));
        // "Twice" still reaches its end in frame 2, which shows that the null name did not match
        // the running coroutine.
        RunFrames(2);
        EXPECT_EQ((Lines{ "0:Twice x begin", "2:Twice x end" }), Matching(" "));

        // From here on the script object has no native side. The arguments below are valid ones,
        // so the exceptions can come only from the receiver.
        DestroyObjectImmediate(behaviour);
        EXPECT_EQ("NullReferenceException \"\"", Raised([&] { owner->StartCoroutine(Frames("dead", 1)); }));
        EXPECT_EQ("NullReferenceException \"\"", Raised([&] { owner->StartCoroutine(Text("Twice")); }));
        EXPECT_EQ("NullReferenceException \"\"", Raised([&] { owner->StopAllCoroutines(); }));
    }
}
