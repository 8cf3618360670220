/*
 * Steps small C++ coroutines through their enumerators and checks what each step yields, how a
 * body ends and when its frame goes. The helper coroutines run nothing when called: their bodies
 * advance by one co_yield per MoveNext, so the tests step them to a known suspension point first.
 * Weak handles and a destructor count then show what a collection, Dispose or finalization
 * released. The last test repeats the stepping through methods looked up by name instead of
 * virtual calls.
 */
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionTestSupport.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"

namespace
{
    Ref<IEnumerator> YieldNullObjectNumber(Ref<ScriptObject> object)
    {
        co_yield nullptr;
        co_yield object;
        co_yield 5;
        co_yield 5;
    }

    // The raise comes after a suspension, so the first MoveNext succeeds and the second one
    // carries the exception out.
    Ref<IEnumerator> RaiseAfterOneStep()
    {
        co_yield nullptr;
        Raise(New<InvalidOperationException>(Text("inside")));
    }

    // The handle is written on the first MoveNext, not by the call, so the variable behind the
    // pointer must still exist then.
    Ref<IEnumerator> KeepLocal(ScriptHandle* weak)
    {
        Ref<Node> local = New<Node>(42);
        *weak = ScriptRuntime::NewWeakHandle(local.GetObject());
        co_yield nullptr;
        // Reading the local after the suspension forces it to live in the coroutine frame, which
        // is what the collection test relies on.
        co_yield local->m_Value;
    }

    // A native local whose destructor counts: tells when the frame goes.
    struct FrameProbe
    {
        ~FrameProbe() { ++s_Destroyed; }
        static inline int s_Destroyed = 0;
    };

    Ref<IEnumerator> HoldProbe()
    {
        FrameProbe probe;
        co_yield nullptr;
        co_yield nullptr;
    }
}

TEST_F(CollectionTest, CoroutineYieldsNullAnObjectAndBoxedNumbersThenEnds)
{
    ScriptFrameScope frame;
    Ref<Node> node = New<Node>(1);
    Ref<IEnumerator> enumerator = YieldNullObjectNumber(node);
    // The body has not started yet, so nothing has been stored as the current object.
    EXPECT_TRUE(enumerator->get_Current().IsNull());
    ASSERT_TRUE(enumerator->MoveNext());
    EXPECT_TRUE(enumerator->get_Current().IsNull());
    ASSERT_TRUE(enumerator->MoveNext());
    EXPECT_EQ(node.GetObject(), enumerator->get_Current().GetObject());
    ASSERT_TRUE(enumerator->MoveNext());
    Ref<ScriptObject> first = enumerator->get_Current();
    EXPECT_EQ(GetPrimitiveClass<int32_t>(), first.GetObject()->GetClass());
    EXPECT_EQ(5, Unbox<int32_t>(first));
    ASSERT_TRUE(enumerator->MoveNext());
    // Both steps yield 5, but each co_yield of a number makes a new box, so the values are equal
    // and the objects differ.
    EXPECT_NE(first.GetObject(), enumerator->get_Current().GetObject());
    // Four steps stopped at the four yields; the fifth resumes after the last one and runs off the
    // end, which destroys the frame and clears Current.
    EXPECT_FALSE(enumerator->MoveNext());
    EXPECT_TRUE(enumerator->get_Current().IsNull());
    // With the frame gone, a further step returns false without resuming anything.
    EXPECT_FALSE(enumerator->MoveNext());
    EXPECT_TRUE(Raises<NotSupportedException>([&] { enumerator->Reset(); }));
}

TEST_F(CollectionTest, CoroutineExceptionIsRethrownByMoveNextAndEndsIt)
{
    ScriptFrameScope frame;
    Ref<IEnumerator> enumerator = RaiseAfterOneStep();
    ASSERT_TRUE(enumerator->MoveNext());
    std::string message;
    try
    {
        enumerator->MoveNext();
    }
    catch (InvalidOperationException* exception)
    {
        message = ScriptStringToUTF8(exception->GetMessage()).c_str();
    }
    // EndBody marks the exception as in flight before rethrowing it, and this plain catch does not
    // undo that, so the mark is cleared by hand.
    ScriptRuntime::SetExceptionInFlight(nullptr);
    EXPECT_EQ("inside", message);
    // The frame is destroyed before the rethrow, so the enumerator has already ended when the
    // caller catches.
    EXPECT_FALSE(Cast<CoroutineEnumerator>(enumerator)->HasFrame());
    EXPECT_FALSE(enumerator->MoveNext());
}

namespace
{
    // The enumerator a body steps or disposes from inside itself.
    Ref<IEnumerator>* g_Self = nullptr;

    // Raises catches the refusal inside the body, so the coroutine survives it and can report the
    // outcome: 1 when refused, 0 otherwise.
    Ref<IEnumerator> TouchSelf(bool dispose)
    {
        const bool refused = Raises<InvalidOperationException>([&] {
            if (dispose)
                Cast<IDisposable>(*g_Self)->Dispose();
            else
                (*g_Self)->MoveNext();
        });
        co_yield refused ? 1 : 0;
    }
}

// Stepping or disposing a coroutine from inside its own body is refused; the
// body goes on, and once it has suspended the enumerator steps again.
TEST_F(CollectionTest, CoroutineRefusesToBeSteppedOrDisposedWhileItRuns)
{
    ScriptFrameScope frame;
    for (const bool dispose : { false, true })
    {
        SCOPED_TRACE(dispose ? "Dispose" : "MoveNext");
        Ref<IEnumerator> enumerator = TouchSelf(dispose);
        // Set after the call that creates the coroutine but before its first step, because the
        // body reads it only once MoveNext runs it.
        g_Self = &enumerator;
        ASSERT_TRUE(enumerator->MoveNext());
        EXPECT_EQ(1, Unbox<int32_t>(enumerator->get_Current()));
        EXPECT_FALSE(enumerator->MoveNext());
        EXPECT_FALSE(Cast<CoroutineEnumerator>(enumerator)->HasFrame());
        g_Self = nullptr;
    }
}

TEST_F(CollectionTest, CoroutineFrameKeepsItsLocalsAcrossACollection)
{
    ScriptHandle weak = kNoScriptHandle;
    ScriptHandle enumeratorHandle;
    {
        ScriptFrameScope frame;
        Ref<IEnumerator> enumerator = KeepLocal(&weak);
        ASSERT_TRUE(enumerator->MoveNext());
        // Taken while the Ref is still in scope, so that the suspended enumerator stays reachable
        // after the block ends.
        enumeratorHandle = ScriptRuntime::NewStrongHandle(enumerator.GetObject());
    }
    // Exact: only the handle reaches the enumerator, its frame and the local.
    ScriptRuntime::FullGarbageCollectExact();
    // The local survives through a chain: strong handle, enumerator, frame block, then the Ref
    // inside the frame.
    EXPECT_NE(nullptr, ScriptRuntime::GetHandleTarget(weak));
    {
        ScriptFrameScope frame;
        Ref<IEnumerator> enumerator = Ref<IEnumerator>::FromObject(ScriptRuntime::GetHandleTarget(enumeratorHandle));
        ASSERT_TRUE(enumerator->MoveNext());
        EXPECT_EQ(42, Unbox<int32_t>(enumerator->get_Current()));
        // This step ends the body, which destroys the local and zeroes the frame, so the node has
        // lost its last reference even before the strong handle is freed.
        EXPECT_FALSE(enumerator->MoveNext());
    }
    ScriptRuntime::FreeHandle(enumeratorHandle);
    ScriptRuntime::FullGarbageCollectExact();
    EXPECT_EQ(nullptr, ScriptRuntime::GetHandleTarget(weak));
    ScriptRuntime::FreeHandle(weak);
}

TEST_F(CollectionTest, CoroutineFrameIsDestroyedByDisposeOrAtFinalization)
{
    // The counter is static and shared by every HoldProbe frame, so it starts from zero here.
    FrameProbe::s_Destroyed = 0;
    {
        ScriptFrameScope frame;
        Ref<IEnumerator> disposed = HoldProbe();
        // The probe is constructed by the first step; disposing an unstarted coroutine would leave
        // the count at 0.
        ASSERT_TRUE(disposed->MoveNext());
        Cast<IDisposable>(disposed)->Dispose();
        EXPECT_EQ(1, FrameProbe::s_Destroyed);
        EXPECT_FALSE(disposed->MoveNext());
    }
    ScriptHandle weak;
    {
        ScriptFrameScope frame;
        Ref<IEnumerator> abandoned = HoldProbe();
        ASSERT_TRUE(abandoned->MoveNext());
        weak = ScriptRuntime::NewWeakHandle(abandoned.GetObject());
    }
    ScriptRuntime::FullGarbageCollectExact();
    EXPECT_EQ(nullptr, ScriptRuntime::GetHandleTarget(weak));
    // One from Dispose and one from finalizing the abandoned enumerator. Finalizing the disposed
    // one adds nothing, since its frame pointer is already null.
    EXPECT_EQ(2, FrameProbe::s_Destroyed);
    ScriptRuntime::FreeHandle(weak);
}

TEST_F(CollectionTest, CoroutineMethodsImplementTheInterfaceMethodsFoundByName)
{
    LogCapture capture;
    const ScriptImage* corlib = ScriptImages::GetCorlib();
    const ScriptClass* enumeratorInterface = ScriptLookup::FindClass(corlib, "System.Collections", "IEnumerator");
    const ScriptClass* disposable = ScriptLookup::FindClass(corlib, "System", "IDisposable");
    ASSERT_NE(nullptr, enumeratorInterface);
    ASSERT_NE(nullptr, disposable);
    const ScriptMethodInfo* moveNext = ScriptLookup::FindOverride(CoroutineEnumerator::StaticClass(), ScriptLookup::FindMethod(enumeratorInterface, "MoveNext", -1));
    const ScriptMethodInfo* current = ScriptLookup::FindOverride(CoroutineEnumerator::StaticClass(), ScriptLookup::FindMethod(enumeratorInterface, "get_Current", -1));
    const ScriptMethodInfo* dispose = ScriptLookup::FindOverride(CoroutineEnumerator::StaticClass(), ScriptLookup::FindMethod(disposable, "Dispose", -1));
    ASSERT_NE(nullptr, moveNext);
    ASSERT_NE(nullptr, current);
    ASSERT_NE(nullptr, dispose);
    EXPECT_TRUE(CoroutineEnumerator::StaticClass()->IsSubclassOf(enumeratorInterface));

    ScriptFrameScope frame;
    Ref<Node> node = New<Node>(3);
    Ref<IEnumerator> enumerator = YieldNullObjectNumber(node);
    ScriptObject* exception = nullptr;
    ScriptObject* more = nullptr;
    // The first step yields null and the second the node, so two steps leave an object whose
    // identity can be compared below; more keeps the second result.
    for (int step = 0; step < 2; ++step)
        more = ScriptRuntime::InvokeMethod(moveNext, enumerator.GetObject(), nullptr, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_TRUE(Unbox<bool>(Ref<ScriptObject>::FromObject(more)));
    EXPECT_EQ(node.GetObject(), ScriptRuntime::InvokeMethod(current, enumerator.GetObject(), nullptr, &exception));
    ScriptRuntime::InvokeMethod(dispose, enumerator.GetObject(), nullptr, &exception);
    EXPECT_EQ(nullptr, exception);
    // The invoked Dispose reached the same enumerator: its frame is gone although two yields were
    // still to come.
    EXPECT_FALSE(enumerator->MoveNext());
}
