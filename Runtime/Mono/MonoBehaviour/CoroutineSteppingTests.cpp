// The steps of a C++ coroutine skip the runtime's invoker; behind an
// enumerator of another class the same body takes the invoker. Each case
// runs both ways and must leave the same log, messages and records.
#include "Runtime/Mono/MonoBehaviour/CoroutineTestSupport.h"
#include <ostream>
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Mono/MonoBehaviour/Coroutine.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace CoroutineTests;

    // How a case hands each of its routines to StartCoroutine or yields it.
    typedef Ref<IEnumerator> (*Wrap)(Ref<IEnumerator> routine);

    Ref<IEnumerator> AsItself(Ref<IEnumerator> routine)
    {
        return routine;
    }
    Ref<IEnumerator> Forwarded(Ref<IEnumerator> routine)
    {
        Ref<Forwarder> forwarder = New<Forwarder>();
        forwarder->inner = routine;
        return forwarder;
    }

    Ref<IEnumerator> ThrowsInItsSecondStep()
    {
        co_yield nullptr;
        Record("step throws");
        RaiseIndexOutOfRangeException();
    }
    // Destroys the other behaviour in its second step, in the pass that
    // resumes the other's coroutine after it.
    Ref<IEnumerator> DestroysInItsSecondStep(int32_t victim)
    {
        co_yield nullptr;
        Record("step destroys");
        DestroyObjectImmediate(InstanceIDToObject(victim));
    }
    // Stops its owner's coroutines, itself included, inside its second step.
    Ref<IEnumerator> StopsItselfInItsSecondStep(Ref<ScriptBehaviour> owner)
    {
        co_yield nullptr;
        Record("step stops");
        owner->StopAllCoroutines();
        co_yield nullptr;
        Record("step after the stop");
    }

    struct Outcome
    {
        Lines log;
        // Type, text and stack trace of each message.
        std::vector<std::string> messages;
        int32_t recordsLeft;
        bool operator==(const Outcome&) const = default;
    };

    void PrintTo(const Outcome& outcome, std::ostream* out)
    {
        *out << testing::PrintToString(outcome.log) << " messages " << testing::PrintToString(outcome.messages) << " records left "
             << outcome.recordsLeft;
    }

    class CoroutineSteppingTest : public CoroutineTest
    {
    protected:
        struct Case
        {
            const char* what;
            // Starts the case's coroutines; returns the first one's object.
            Ref<TarvoEngine::Coroutine> (*start)(Ref<ScriptBehaviour> owner, Ref<ScriptBehaviour> other, int32_t otherID, Wrap wrap);
            Lines log;
        };

        Outcome Run(const Case& c, Wrap wrap)
        {
            Log().clear();
            CurrentFrame() = 0;
            // Records an earlier test left to the collector go before the
            // count, not inside it.
            ScriptRuntime::FullGarbageCollectExact();
            ScriptRuntime::FullGarbageCollectExact();
            const int32_t records = Coroutine::GetLiveCount();
            Outcome outcome;
            {
                LogCapture log(LogCapture::kAllowErrors);
                ::MonoBehaviour* owner = MakeBehaviour(Stepper::StaticClass());
                ::MonoBehaviour* other = MakeBehaviour(Stepper::StaticClass(), true, "Other");
                const Ref<TarvoEngine::Coroutine> started = c.start(Wrapper(owner), Wrapper(other), other->GetInstanceID(), wrap);
                // The case takes the path it is meant to.
                EXPECT_EQ(wrap == &AsItself, reinterpret_cast<::Coroutine*>(started->m_Ptr)->m_IsCoroutineEnumerator);
                RunFrames(4);
                for (const CapturedLogMessage& message : log.GetMessages())
                    outcome.messages.push_back(std::to_string(message.type) + " " + message.message + " | " + message.strippedStackTrace);
                m_Objects.reset();
                m_Objects.emplace();
            }
            ScriptRuntime::FullGarbageCollectExact();
            ScriptRuntime::FullGarbageCollectExact();
            outcome.log = Matching(" ");
            outcome.recordsLeft = Coroutine::GetLiveCount() - records;
            return outcome;
        }
    };

    TEST_F(CoroutineSteppingTest, ACoroutineSteppedDirectlyRunsAsOneSteppedThroughTheInvoker)
    {
        const Case cases[] = {
            { "ends", [](Ref<ScriptBehaviour> o, Ref<ScriptBehaviour>, int32_t, Wrap w) { return o->StartCoroutine(w(Frames("routine", 2))); },
                { "2:routine end" } },
            { "throws: logged, and only it ends",
                [](Ref<ScriptBehaviour> o, Ref<ScriptBehaviour>, int32_t, Wrap w) {
                    Ref<TarvoEngine::Coroutine> started = o->StartCoroutine(w(ThrowsInItsSecondStep()));
                    o->StartCoroutine(w(Frames("later", 2)));
                    return started;
                },
                { "1:step throws", "2:later end" } },
            { "yields another: resumes in the step it ends",
                [](Ref<ScriptBehaviour> o, Ref<ScriptBehaviour>, int32_t, Wrap w) {
                    return o->StartCoroutine(w(WaitNamed("outer", AsYielded(w(Frames("nested", 2))))));
                },
                { "2:nested end", "2:outer resumed" } },
            { "yields a running coroutine",
                [](Ref<ScriptBehaviour> o, Ref<ScriptBehaviour>, int32_t, Wrap w) {
                    Ref<TarvoEngine::Coroutine> awaited = o->StartCoroutine(w(Frames("awaited", 3)));
                    o->StartCoroutine(w(WaitNamed("waiter", awaited)));
                    return awaited;
                },
                { "3:awaited end", "3:waiter resumed" } },
            { "destroys an object whose coroutine is due later in the pass",
                [](Ref<ScriptBehaviour> o, Ref<ScriptBehaviour> other, int32_t otherID, Wrap w) {
                    Ref<TarvoEngine::Coroutine> started = o->StartCoroutine(w(DestroysInItsSecondStep(otherID)));
                    other->StartCoroutine(w(Frames("victim", 1)));
                    return started;
                },
                { "1:step destroys" } },
            { "stops itself inside its step",
                [](Ref<ScriptBehaviour> o, Ref<ScriptBehaviour>, int32_t, Wrap w) { return o->StartCoroutine(w(StopsItselfInItsSecondStep(o))); },
                { "1:step stops" } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            const Outcome direct = Run(c, &AsItself);
            const Outcome general = Run(c, &Forwarded);
            EXPECT_EQ(c.log, direct.log);
            EXPECT_EQ(general, direct);
            EXPECT_EQ(0, direct.recordsLeft);
        }
        // The throwing case logged its exception, on both paths.
        const Outcome thrown = Run(cases[1], &AsItself);
        ASSERT_EQ(1u, thrown.messages.size());
        EXPECT_NE(std::string::npos, thrown.messages[0].find("IndexOutOfRangeException"));
    }

    // The collector's stress mode collects as every invocation returns,
    // which only the invoker does: a C++ coroutine's steps take it then. One
    // more step collects as often as one more step behind another enumerator
    // class (the cases differ in nothing else).
    TEST_F(CoroutineSteppingTest, UnderStressModeACoroutineStepCollectsAsTheInvokerDoes)
    {
        struct StressMode
        {
            StressMode() { ScriptRuntime::SetStressMode(true); }
            ~StressMode() { ScriptRuntime::SetStressMode(false); }
        };
        const Case cases[] = {
            { "two steps", [](Ref<ScriptBehaviour> o, Ref<ScriptBehaviour>, int32_t, Wrap w) { return o->StartCoroutine(w(Frames("routine", 1))); },
                { "1:routine end" } },
            { "three steps", [](Ref<ScriptBehaviour> o, Ref<ScriptBehaviour>, int32_t, Wrap w) { return o->StartCoroutine(w(Frames("routine", 2))); },
                { "2:routine end" } },
        };
        const auto collectionsOf = [this](const Case& c, Wrap wrap) {
            const uint64_t before = ScriptRuntime::GetCollectionCount();
            Outcome outcome;
            {
                const StressMode stress;
                outcome = Run(c, wrap);
            }
            EXPECT_EQ(c.log, outcome.log);
            return ScriptRuntime::GetCollectionCount() - before;
        };
        // Each wrap once ahead, so that first uses (classes made, caches
        // filled) count in neither figure.
        uint64_t counts[2][2];
        const Wrap wraps[] = { &AsItself, &Forwarded };
        for (int32_t w = 0; w < 2; ++w)
        {
            collectionsOf(cases[0], wraps[w]);
            for (int32_t c = 0; c < 2; ++c)
                counts[w][c] = collectionsOf(cases[c], wraps[w]);
        }
        EXPECT_LT(counts[1][0], counts[1][1]);
        EXPECT_EQ(counts[1][1] - counts[1][0], counts[0][1] - counts[0][0]);
    }
}
