/*
 * Checks delegates from creation to invocation: combining and removing, equality, reflection,
 * classes made at run time, garbage collection and updates from two threads. Many handlers append
 * one letter to the shared g_Log, so a test can read which entries ran, and in what order, as a
 * string such as "abca". The fixture registers three helper script classes once and empties the
 * log before each test; a test that invokes several times clears it in between. The threaded test
 * counts hits in atomics instead, because g_Log has no locking.
 */
#include <atomic>
#include <string>
#include <thread>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // What the handlers did, in order.
    std::string g_Log;

    class Listener : public ScriptObject
    {
        TARVO_CLASS_NAMED(Listener, ScriptObject, "Listener", "DelegateTests", "DelegateTests.dll")
    public:
        int32_t Add(int32_t amount)
        {
            g_Log += 'm';
            return m_Base + amount;
        }
        // Not registered: a delegate cannot be bound to it.
        int32_t Subtract(int32_t amount) { return m_Base - amount; }
        // Serves two binding kinds: its address gives a static function binding, its registered
        // entry a method binding with a null target. The two must not compare equal.
        static int32_t Negate(int32_t value) { return -value; }
        static void Hear(float) {}

        int32_t m_Base = 0;
    };

    class EventSource : public ScriptObject
    {
        TARVO_CLASS_NAMED(EventSource, ScriptObject, "EventSource", "DelegateTests", "DelegateTests.dll")
    public:
        // Bound only through a delegate class made at run time.
        void Adopt(const Ref<Listener>& listener)
        {
            g_Log += 'p';
            m_Adopted = listener;
        }
        // Differs from Adopt only in its parameter class, so binding it to an Action over Listener
        // must fail on the signature alone.
        void Befriend(const Ref<EventSource>&) {}

        // Null until the first CombineAtomically, which then stores the handler itself, since
        // Combine with a null side gives the other.
        Ref<Action<>> m_Handlers;
        Ref<Listener> m_Adopted;
    };

    // Removes its own delegate from the source while the source invokes it.
    class SelfRemover : public ScriptObject
    {
        TARVO_CLASS_NAMED(SelfRemover, ScriptObject, "SelfRemover", "DelegateTests", "DelegateTests.dll")
    public:
        // Needs m_Source and m_Self set beforehand. The removal replaces the delegate in the
        // source's field; the one being invoked keeps its list.
        void Run()
        {
            g_Log += 'r';
            RemoveAtomically(m_Source->m_Handlers, m_Self);
        }
        Ref<EventSource> m_Source;
        Ref<Action<>> m_Self;
    };

    // A, B and C each return a number of their own besides logging a letter, so the result of a
    // combined call shows which entry ran last.
    int32_t A()
    {
        g_Log += 'a';
        return 1;
    }
    int32_t B()
    {
        g_Log += 'b';
        return 2;
    }
    int32_t C()
    {
        g_Log += 'c';
        return 3;
    }
    // Has a result type only to fit Counter; it logs first, so the log proves that it was reached
    // before the exception left it.
    int32_t Throw()
    {
        g_Log += 'x';
        Raise(New<InvalidOperationException>(String::NewFromUTF8("handler failed")));
    }
    void LogA() { g_Log += 'a'; }
    void LogB() { g_Log += 'b'; }

    class DelegateTest : public ScriptRuntimeTest
    {
    protected:
        void SetUp() override
        {
            ScriptRuntimeTest::SetUp();
            // A function-local static runs the registration once per process, however many tests
            // use the fixture. The error count stays, so each test fails its setup if that one
            // registration went wrong.
            static const int32_t s_Errors = [] {
                ScriptRegistration r("DelegateTests.dll");
                r.Class<Listener>("DelegateTests", "Listener")
                    .Method<&Listener::Add>("Add")
                    .Method<&Listener::Negate>("Negate")
                    .Method<&Listener::Hear>("Hear");
                r.Class<EventSource>("DelegateTests", "EventSource").Method<&EventSource::Adopt>("Adopt").Method<&EventSource::Befriend>("Befriend");
                r.Class<SelfRemover>("DelegateTests", "SelfRemover").Method<&SelfRemover::Run>("Run");
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Errors);
            g_Log.clear();
        }

        static Ref<Listener> NewListener(int32_t base)
        {
            Ref<Listener> listener = New<Listener>();
            listener->m_Base = base;
            return listener;
        }

        static const ScriptMethodInfo* ListenerMethod(const char* name) { return ScriptLookup::FindMethod(Listener::StaticClass(), name, -1); }
    };

    using Counter = Func<int32_t>;
    using Adder = Func<int32_t, int32_t>;

    // Handed to the case builders as a parameter, because they are plain function pointers and
    // their lambdas can capture nothing. Sharing the three delegates also lets the identity checks
    // compare objects.
    struct Letters
    {
        Ref<Counter> a, b, c;
    };
}

TEST_F(DelegateTest, CombineAndRemove_FollowTheInvocationList)
{
    const Letters l{ Counter::FromFunction(&A), Counter::FromFunction(&B), Counter::FromFunction(&C) };
    struct Case
    {
        const char* name;
        Ref<Counter> (*build)(const Letters& l);
        const char* log; // nullptr: the result is null
        // The value of the last entry in log: "abca" ends with A and so gives 1.
        int32_t result;
    } cases[] = {
        { "null + b", [](const Letters& l) { return Combine(Ref<Counter>(), l.b); }, "b", 2 },
        { "a + null", [](const Letters& l) { return Combine(l.a, Ref<Counter>()); }, "a", 1 },
        { "a + b", [](const Letters& l) { return Combine(l.a, l.b); }, "ab", 2 },
        { "(a + b + a) - a", [](const Letters& l) { return Remove(Combine(Combine(l.a, l.b), l.a), l.a); }, "ab", 2 },
        { "(a + b + c) - (b + c)", [](const Letters& l) { return Remove(Combine(Combine(l.a, l.b), l.c), Combine(l.b, l.c)); }, "a", 1 },
        { "(a + b + a + b) - (a + b)", [](const Letters& l) { return Remove(Combine(Combine(l.a, l.b), Combine(l.a, l.b)), Combine(l.a, l.b)); }, "ab", 2 },
        { "(a + b) - (b + a)", [](const Letters& l) { return Remove(Combine(l.a, l.b), Combine(l.b, l.a)); }, "ab", 2 },
        { "(a + b) - c", [](const Letters& l) { return Remove(Combine(l.a, l.b), l.c); }, "ab", 2 },
        { "(a + b) - (a + b)", [](const Letters& l) { return Remove(Combine(l.a, l.b), Combine(l.a, l.b)); }, nullptr, 0 },
        { "a - a", [](const Letters& l) { return Remove(l.a, l.a); }, nullptr, 0 },
        { "null - a", [](const Letters& l) { return Remove(Ref<Counter>(), l.a); }, nullptr, 0 },
        { "(a + b) + (c + a)", [](const Letters& l) { return Combine(Combine(l.a, l.b), Combine(l.c, l.a)); }, "abca", 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Log.clear();
        Ref<Counter> result = c.build(l);
        if (c.log == nullptr)
        {
            EXPECT_TRUE(result.IsNull());
            continue;
        }
        ASSERT_FALSE(result.IsNull());
        EXPECT_EQ(c.result, result->Invoke());
        EXPECT_EQ(c.log, g_Log);
        // Every entry logs exactly one letter, so the length of the log must equal the length of
        // the invocation list.
        EXPECT_EQ(static_cast<int32_t>(g_Log.size()), result->GetInvocationList()->GetLength());
    }
    // Identities: a null side gives the other, an absent removal the source,
    // one left over the remaining entry itself.
    Ref<Counter> ab = Combine(l.a, l.b);
    EXPECT_EQ(l.b.GetObject(), Combine(Ref<Counter>(), l.b).GetObject());
    EXPECT_EQ(ab.GetObject(), Remove(ab, l.c).GetObject());
    EXPECT_EQ(l.a.GetObject(), Remove(Combine(ab, l.c), Combine(l.b, l.c)).GetObject());
    // Entries are compared in order, so a list that was cut down by Remove equals one that was
    // built directly.
    EXPECT_TRUE(Remove(Combine(Combine(l.a, l.b), l.a), l.a)->Equals(ab));
}

TEST_F(DelegateTest, CombinedDelegatesNeverChange)
{
    // Appending to one delegate twice: each result keeps its own list, and
    // the source is untouched.
    Ref<Counter> abc = Combine(Combine(Counter::FromFunction(&A), Counter::FromFunction(&B)), Counter::FromFunction(&C));
    // This Combine may claim the free slot 3 of the array behind abc instead of copying it. The
    // next one then finds that slot taken and must leave it alone; writing B there would turn
    // withA's "abca" into "abcb".
    Ref<Counter> withA = Combine(abc, Counter::FromFunction(&A));
    Ref<Counter> withB = Combine(abc, Counter::FromFunction(&B));
    for (const auto& [delegate, log] : { std::pair{ abc, "abc" }, std::pair{ withA, "abca" }, std::pair{ withB, "abcb" } })
    {
        g_Log.clear();
        delegate->Invoke();
        EXPECT_EQ(log, g_Log);
    }
}

TEST_F(DelegateTest, Equality_ByTargetAndMethod_FunctionOrClosure)
{
    Ref<Listener> first = NewListener(1);
    // Holds the same m_Base as first, so only the identity of the target can tell the two bindings
    // apart.
    Ref<Listener> second = NewListener(1);
    Ref<Adder> bound = Adder::Bind<&Listener::Add>(first);
    auto lambda = [first](int32_t amount) { return first->Add(amount); };
    // FromLambda copies the lambda into a block of its own at each call. Two delegates from this
    // one lambda therefore have different closures and are unequal, although their captures match.
    Ref<Adder> closure = Adder::FromLambda(lambda);
    struct Case
    {
        const char* name;
        Ref<Adder> x, y;
        bool equal;
    } cases[] = {
        { "same target and method, made apart", bound, Adder::FromMethod(first, ListenerMethod("Add")), true },
        { "other target", bound, Adder::Bind<&Listener::Add>(second), false },
        { "same static function", Adder::FromFunction(&Listener::Negate), Adder::FromFunction(&Listener::Negate), true },
        { "static function and registered static method", Adder::FromFunction(&Listener::Negate), Adder::FromMethod(nullptr, ListenerMethod("Negate")), false },
        { "a closure and itself", closure, closure, true },
        { "two closures of one lambda", closure, Adder::FromLambda(lambda), false },
        { "combined from equal entries", Combine(bound, closure), Combine(Adder::Bind<&Listener::Add>(first), closure), true },
        { "combined in another order", Combine(bound, closure), Combine(closure, bound), false },
        { "single and combined", bound, Combine(bound, bound), false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.equal, c.x->Equals(c.y));
        // Equality has to be symmetric, which matters most for the single and combined pair, where
        // the two sides store their entries differently.
        EXPECT_EQ(c.equal, c.y->Equals(c.x));
        // Equal delegates must have equal hash codes. Unequal ones may collide, so nothing is
        // asked of them.
        if (c.equal)
        {
            EXPECT_EQ(c.x->GetHashCode(), c.y->GetHashCode());
        }
    }
    EXPECT_FALSE(bound->Equals(nullptr));
    EXPECT_FALSE(bound->Equals(first));
    // Same bindings, another delegate class.
    EXPECT_FALSE(Adder::FromFunction(&Listener::Negate)->Equals(Comparison<int32_t>::FromLambda([](int32_t, int32_t) { return 0; })));
}

TEST_F(DelegateTest, EachBindingKind_CallsAndAnswersMethodAndTarget)
{
    ScriptFrameScope frame; // the invocation below may collect
    // With a base of 10 the kinds give distinct answers for the argument 5: Add gives 10 + 5 = 15,
    // Negate gives -5 and the closure gives 10 * 5 = 50.
    Ref<Listener> listener = NewListener(10);
    Ref<Adder> bound = Adder::Bind<&Listener::Add>(listener);
    Ref<Adder> function = Adder::FromFunction(&Listener::Negate);
    Ref<Adder> staticMethod = Adder::FromMethod(nullptr, ListenerMethod("Negate"));
    Ref<Adder> closure = Adder::FromLambda([listener](int32_t amount) { return listener->m_Base * amount; });
    EXPECT_EQ(15, bound->Invoke(5));
    EXPECT_EQ(-5, function->Invoke(5));
    EXPECT_EQ(-5, staticMethod->Invoke(5));
    EXPECT_EQ(50, closure->Invoke(5));

    EXPECT_EQ(ListenerMethod("Add"), bound->get_Method()->GetScriptMethod());
    EXPECT_EQ(listener.GetObject(), bound->get_Target().GetObject());
    // A static function has no metadata behind its pointer, so there is no method to report, even
    // though Negate is also registered under its name.
    EXPECT_TRUE(function->get_Method().IsNull());
    EXPECT_TRUE(function->get_Target().IsNull());
    // The target is the heap block that holds the captures, not the captured listener.
    EXPECT_TRUE(Is<OpaqueBlock>(closure->get_Target()));
    // A combined delegate answers for its last entry.
    EXPECT_EQ(ListenerMethod("Negate"), Combine(bound, staticMethod)->get_Method()->GetScriptMethod());

    // The registered Invoke runs the whole list through invocation.
    const ScriptMethodInfo* invoke = ScriptLookup::FindMethod(Adder::StaticClass(), "Invoke", 1);
    ASSERT_NE(nullptr, invoke);
    int32_t amount = 2;
    // The invoker takes a value argument as a pointer to its data, so amount has to stay alive
    // during the call.
    void* args[] = { &amount };
    ScriptObject* exception = nullptr;
    Ref<ScriptObject> result = RefTo(ScriptRuntime::InvokeMethod(invoke, Combine(bound, closure).GetObject(), args, &exception));
    EXPECT_EQ(nullptr, exception);
    // The bound entry runs first and its 10 + 2 = 12 is dropped; the closure runs last, and its 10
    // * 2 = 20 comes back in a box.
    EXPECT_EQ(20, Unbox<int32_t>(result));
}

TEST_F(DelegateTest, CreateDelegate_FromMethodInfo)
{
    Ref<Listener> listener = NewListener(3);
    Ref<MethodInfo> add = MethodInfo::Of(ListenerMethod("Add"));
    Ref<Delegate> created = Delegate::CreateDelegate(Type::Of(Adder::StaticClass()), listener, add);
    // CreateDelegate is typed as returning the base class, so the actual class is checked before
    // the casts below rely on it.
    ASSERT_TRUE(Is<Adder>(created));
    EXPECT_EQ(7, Cast<Adder>(created)->Invoke(4));
    EXPECT_TRUE(created->Equals(Adder::Bind<&Listener::Add>(listener)));
    EXPECT_EQ(ListenerMethod("Add"), created->get_Method()->GetScriptMethod());
    Ref<Delegate> negate = Delegate::CreateDelegate(Type::Of(Adder::StaticClass()), MethodInfo::Of(ListenerMethod("Negate")));
    EXPECT_EQ(-4, Cast<Adder>(negate)->Invoke(4));

    const Ref<Type> adderType = Type::Of(Adder::StaticClass());
    struct Case
    {
        const char* name;
        // Each case gets the valid type, target and method and spoils one part of the request, so
        // the expected exception can be traced to that part.
        bool (*raises)(const Ref<Type>& adderType, const Ref<ScriptObject>& listener, const Ref<MethodInfo>& add);
    } cases[] = {
        { "the result used as another delegate class",
            [](const Ref<Type>& t, const Ref<ScriptObject>& o, const Ref<MethodInfo>& m) { return Raises<InvalidCastException>([&] { Cast<Action<int32_t>>(Delegate::CreateDelegate(t, o, m)); }); } },
        { "a class that is no delegate",
            [](const Ref<Type>&, const Ref<ScriptObject>& o, const Ref<MethodInfo>& m) { return Raises<ArgumentException>([&] { Delegate::CreateDelegate(Type::Of(Listener::StaticClass()), o, m); }); } },
        { "a signature that does not fit",
            [](const Ref<Type>&, const Ref<ScriptObject>& o, const Ref<MethodInfo>& m) { return Raises<ArgumentException>([&] { Delegate::CreateDelegate(Type::Of(Action<float>::StaticClass()), o, m); }); } },
        { "an instance method without target",
            [](const Ref<Type>& t, const Ref<ScriptObject>&, const Ref<MethodInfo>& m) { return Raises<ArgumentException>([&] { Delegate::CreateDelegate(t, m); }); } },
        { "a target of another class",
            [](const Ref<Type>& t, const Ref<ScriptObject>&, const Ref<MethodInfo>& m) { return Raises<ArgumentException>([&] { Delegate::CreateDelegate(t, New<EventSource>(), m); }); } },
        { "a null method",
            [](const Ref<Type>& t, const Ref<ScriptObject>& o, const Ref<MethodInfo>&) { return Raises<ArgumentNullException>([&] { Delegate::CreateDelegate(t, o, nullptr); }); } },
        { "a null type",
            [](const Ref<Type>&, const Ref<ScriptObject>& o, const Ref<MethodInfo>& m) { return Raises<ArgumentNullException>([&] { Delegate::CreateDelegate(nullptr, o, m); }); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.raises(adderType, listener, add));
    }
    // A member function nobody registered cannot be bound.
    EXPECT_TRUE(Raises<ArgumentException>([&] { Adder::Bind<&Listener::Subtract>(listener); }));
    // Both sides are valid delegates that return void, but Action<float> and Action<> are
    // different classes, and one list cannot mix them.
    EXPECT_TRUE(Raises<ArgumentException>([&] { Delegate::Combine(Action<float>::FromFunction(&Listener::Hear), Action<>::FromFunction(&LogA)); }));
}

TEST_F(DelegateTest, MakeGenericType_OfADelegateDefinition_GivesTheSharedFormWithItsOwnInvoke)
{
    const Ref<Type> definition = Type::Of(ScriptLookup::FindClass(ScriptImages::GetCorlib(), "System", "Action`1"));
    Ref<Array<Ref<Type>>> arguments = Array<Ref<Type>>::New(1);
    arguments->Set(0, Type::Of(Listener::StaticClass()));
    const Ref<Type> made = definition->MakeGenericType(arguments);
    ASSERT_FALSE(made.IsNull());
    const ScriptClass* madeClass = made->GetScriptClass();
    // Making the type again with the same arguments must give the same class. Delegates are
    // compared and combined by class, so a second copy would not mix with the first.
    EXPECT_EQ(madeClass, definition->MakeGenericType(arguments)->GetScriptClass());
    EXPECT_NE(Action<Ref<ScriptObject>>::StaticClass(), madeClass);
    const ScriptMethodInfo* invoke = ScriptLookup::FindOwnMethod(madeClass, "Invoke", 1);
    ASSERT_NE(nullptr, invoke);
    EXPECT_EQ(Listener::StaticClass(), invoke->parameters[0].type);
    // Its result needs no box, so it is called inline as registered methods
    // are; it takes a parameter, so it is no per-frame message.
    EXPECT_NE(nullptr, invoke->invoker);
    // Both fields name the same invoker because the void result leaves nothing to box.
    EXPECT_EQ(invoke->invoker, invoke->unboxedInvoker);
    EXPECT_EQ(nullptr, invoke->voidInvoker);

    Ref<EventSource> source = New<EventSource>();
    Ref<Listener> listener = NewListener(1);
    Ref<Delegate> adopt = Delegate::CreateDelegate(made, source, MethodInfo::Of(ScriptLookup::FindMethod(EventSource::StaticClass(), "Adopt", 1)));
    // The shared factory has to allocate an object of the class it is asked for. Were it of the
    // shared Action class, the Combine checks below would judge it by the wrong class.
    EXPECT_EQ(madeClass, adopt->GetClass());
    Ref<Array<Ref<ScriptObject>>> parameters = Array<Ref<ScriptObject>>::New(1);
    parameters->Set(0, listener);
    // Combining keeps the class made at run time, so its own Invoke accepts the result. The list
    // holds adopt twice, hence two letters in the log.
    MethodInfo::Of(invoke)->Invoke(Delegate::Combine(adopt, adopt), parameters);
    EXPECT_EQ("pp", g_Log);
    EXPECT_EQ(listener.GetObject(), source->m_Adopted.GetObject());

    // Its Invoke takes a Listener: a method taking another class does not fit,
    // and the shared form itself is another class.
    EXPECT_TRUE(Raises<ArgumentException>([&] {
        Delegate::CreateDelegate(made, source, MethodInfo::Of(ScriptLookup::FindMethod(EventSource::StaticClass(), "Befriend", 1)));
    }));
    EXPECT_TRUE(Raises<ArgumentException>([&] { Delegate::Combine(adopt, Action<Ref<ScriptObject>>::FromFunction([](Ref<ScriptObject>) {})); }));
}

TEST_F(DelegateTest, Invocation_RunsTheListItStartedWith_AndStopsAtAnException)
{
    Ref<EventSource> source = New<EventSource>();
    Ref<SelfRemover> remover = New<SelfRemover>();
    remover->m_Source = source;
    // Run later removes m_Self by equality of target and method, so this delegate must be bound to
    // the same remover that is added to the source.
    remover->m_Self = Action<>::Bind<&SelfRemover::Run>(remover);
    CombineAtomically(source->m_Handlers, Action<>::FromFunction(&LogA));
    CombineAtomically(source->m_Handlers, remover->m_Self);
    CombineAtomically(source->m_Handlers, Action<>::FromFunction(&LogB));
    source->m_Handlers->Invoke();
    // The remover takes itself out while the list a, r, b is running, yet b still runs. The change
    // shows only in the next invocation, which logs "ab".
    EXPECT_EQ("arb", g_Log);
    g_Log.clear();
    source->m_Handlers->Invoke();
    EXPECT_EQ("ab", g_Log);

    g_Log.clear();
    Ref<Counter> failing = Combine(Combine(Counter::FromFunction(&A), Counter::FromFunction(&Throw)), Counter::FromFunction(&B));
    EXPECT_TRUE(Raises<InvalidOperationException>([&] { failing->Invoke(); }));
    // The exception ends the walk at the second entry, so B never logs its letter.
    EXPECT_EQ("ax", g_Log);
}

TEST_F(DelegateTest, ClosureCapturesAreScannedByTheCollector)
{
    ScriptHandle delegateHandle;
    ScriptHandle weakListener;
    {
        // Closes before the collections below, so that the local listener reference does not count
        // as a root. What remains is the path from the strong handle to the delegate, its closure
        // block and the captured listener.
        ScriptFrameScope inner;
        Ref<Listener> listener = NewListener(4);
        // A weak handle observes the listener without keeping it alive; a strong one would make
        // both checks meaningless.
        weakListener = WeakProbe(listener);
        delegateHandle = ScriptRuntime::NewStrongHandle(Func<int32_t>::FromLambda([listener] { return listener->m_Base; }).GetObject());
    }
    // Exact collections from here: only the handle keeps the delegate.
    ScriptRuntime::FullGarbageCollectExact();
    // Fails if the collector does not scan the closure block, since the capture inside it is the
    // listener's one remaining reference.
    EXPECT_TRUE(IsAlive(weakListener));
    EXPECT_EQ(4, Ref<Func<int32_t>>::FromObject(ScriptRuntime::GetHandleTarget(delegateHandle))->Invoke());
    ScriptRuntime::FreeHandle(delegateHandle);
    ScriptRuntime::FullGarbageCollectExact();
    // The counterpart of the check above: once the delegate's handle is gone, the closure must not
    // keep its capture alive.
    EXPECT_FALSE(IsAlive(weakListener));
    ScriptRuntime::FreeHandle(weakListener);
}

namespace
{
    constexpr int32_t kHandlersPerThread = 10000;
    // One counter for each handler id, kept outside the closures so that a lambda captures just an
    // integer and stays trivially destructible.
    std::atomic<int32_t> g_Hits[2 * kHandlersPerThread];
    StaticRef<EventSource> g_SharedSource;

    // Adds the ids from firstId up to firstId + kHandlersPerThread, end excluded. The thread must
    // be attached before it touches script objects, and it detaches once its last scope has
    // closed.
    void AddHandlers(int32_t firstId)
    {
        ScriptRuntime::AttachCurrentThread();
        for (int32_t id = firstId; id < firstId + kHandlersPerThread; ++id)
        {
            // Opened anew for each handler rather than once around the loop, which gives the main
            // thread's collections gaps to run in.
            ScriptAccessScope scope;
            CombineAtomically(g_SharedSource->m_Handlers, Action<>::FromLambda([id] { g_Hits[id].fetch_add(1); }));
        }
        ScriptRuntime::DetachCurrentThread();
    }
}

TEST_F(DelegateTest, CompareAndSwapCombinesFromTwoThreadsKeepEveryHandler)
{
    g_SharedSource = New<EventSource>();
    // The counters are global, so they are reset in case the test runs more than once in a
    // process.
    for (std::atomic<int32_t>& hits : g_Hits)
        hits = 0;
    std::thread first(AddHandlers, 0);
    // The ranges do not overlap: the first thread uses ids 0 to 9999, the second 10000 to 19999.
    std::thread second(AddHandlers, kHandlersPerThread);
    // Collections between the workers' scopes must not lose a handler either.
    for (int i = 0; i < 20; ++i)
        ScriptRuntime::FullGarbageCollectExact();
    // Both threads must be done before the field is read; the join also makes their last updates
    // visible here.
    first.join();
    second.join();
    ScriptRuntime::FullGarbageCollectExact();
    // An update lost in the race would leave fewer than 20000 entries.
    ASSERT_EQ(2 * kHandlersPerThread, g_SharedSource->m_Handlers->GetEntryCount());
    g_SharedSource->m_Handlers->Invoke();
    int32_t missing = 0;
    // Each handler must have run exactly once: 0 hits means it was lost, 2 that a retry added it
    // twice. The entry count alone would miss one of each, as they cancel out.
    for (const std::atomic<int32_t>& hits : g_Hits)
        missing += hits.load() == 1 ? 0 : 1;
    EXPECT_EQ(0, missing);
    // Drops the static reference, so that the source and its 20000 handlers are not held through
    // the tests that follow.
    g_SharedSource = nullptr;
}
