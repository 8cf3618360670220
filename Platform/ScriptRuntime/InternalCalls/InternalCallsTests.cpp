/*
 * Tests the internal-call registry and ICall together, through small bindings that take references
 * in different forms. The registry outlives each test, so a test that overrides a binding puts the
 * original back before it ends, and resolutions are measured as a difference. The ICalls are
 * function-local statics that resolve on their first call, which makes the order of calls within a
 * test matter. Raised exceptions are caught by pointer, and the exception in flight is then reset
 * to null.
 */
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

#include <thread>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Tests/Support/LogSink.h"

namespace
{
    class InternalCallsTest : public ScriptRuntimeTest
    {
    protected:
        void SetUp() override
        {
            ScriptRuntimeTest::SetUp();
            // SetUp runs before every test, but the static's initialiser runs once in the process,
            // so the bindings are registered a single time.
            static const bool s_Registered = [] {
                // Registered without a parameter list, so the tests that ask for Add with one go
                // through the fallback to the part before "(".
                RegisterInternalCall("Tests.Calls::Add", &Add);
                RegisterInternalCall("Tests.Calls::Scale(Tests.Node,System.Int32)", &Scale);
                RegisterInternalCall("Tests.Calls::Name(Tests.Node)", &Name);
                RegisterInternalCall("Tests.Calls::Locked(System.Int32)", &Locked);
                RegisterInternalCall("Tests.Calls::Same", &Same);
                RegisterInternalCall("Tests.Calls::SameFromRef", &SameFromRef);
                return true;
            }();
            EXPECT_TRUE(s_Registered);
        }

        static int32_t Add(int32_t a, int32_t b) { return a + b; }
        // Native side with a raw pointer; script side calls with a Ref.
        static void Scale(Node* node, int32_t factor) { node->m_Value *= factor; }
        // Takes a Ref, which is not the normal form, so an ICall reaches it through the caller. A
        // null object pointer arrives as a null Ref.
        static Ref<String> Name(const Ref<Node>& node) { return node.IsNull() ? String::NewFromUTF8("none") : String::NewFromUTF8("node"); }

        // The reference as it arrives: in its normal form (called without
        // the caller), and as a Ref (called through it).
        static ScriptObject* Same(ScriptObject* thing) { return thing; }
        static ScriptObject* SameFromRef(const Ref<IThing>& thing) { return thing.GetObject(); }

        static Mutex& BindingMutex()
        {
            // One mutex shared by the binding and the test body, which later checks that it is
            // free.
            static Mutex s_Mutex;
            return s_Mutex;
        }
        // A binding that raises while holding its lock.
        static void Locked(int32_t value)
        {
            // The raise leaves as a C++ exception, so unwinding runs this lock's destructor. The
            // last test depends on that.
            ScopedMutexLock lock(BindingMutex());
            if (value < 0)
                RaiseExceptionByName("System", "ArgumentOutOfRangeException", "negative");
        }
    };

    // Gives back the text of the MissingMethodException that body raises, or an empty string if it
    // raises nothing, which then fails the comparison with the expected text. An exception of
    // another type passes through to the test.
    template<class Body>
    std::string RaisedMessage(Body body)
    {
        std::string message;
        try
        {
            body();
        }
        catch (MissingMethodException* exception)
        {
            message = ScriptStringToUTF8(exception->GetMessage()).c_str();
        }
        // Comes after the message has been copied into a std::string, so the result no longer
        // depends on the exception object.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        return message;
    }
}

TEST_F(InternalCallsTest, ResolvesByFullNameOrTheNameBeforeTheParameterListOnceAndConvertsReferences)
{
    ScriptFrameScope frame;
    static ICall<int32_t(int32_t, int32_t)> s_AddWithParameters{"Tests.Calls::Add(System.Int32,System.Int32)"};
    static ICall<void(Ref<Node>, int32_t)> s_Scale{"Tests.Calls::Scale(Tests.Node,System.Int32)"};
    // Declared with Node* while the binding takes const Ref<Node>&. Both normalise to
    // ScriptObject*, so the ids agree and the call resolves.
    static ICall<Ref<String>(Node*)> s_Name{"Tests.Calls::Name(Tests.Node)"};
    // Constructing an ICall resolves nothing, so none of the three has been counted yet. The
    // counter covers the whole process, so the test compares with this starting value.
    const uint64_t before = InternalCalls::GetResolutionCount();
    EXPECT_EQ(5, s_AddWithParameters(2, 3));
    EXPECT_EQ(-1, s_AddWithParameters(2, -3));
    Ref<Node> node = New<Node>(4);
    s_Scale(node, 3);
    s_Scale(node, 2);
    // 4 * 3 * 2 = 24, which shows that both calls changed the same object and not a copy.
    EXPECT_EQ(24, node->m_Value);
    EXPECT_EQ("node", ScriptStringToUTF8(s_Name(node.operator->())));
    EXPECT_EQ("none", ScriptStringToUTF8(s_Name(nullptr)));
    // Six calls were made through three ICalls, two on each. Only the first on each one resolves,
    // so the count rises by 3.
    EXPECT_EQ(before + 3, InternalCalls::GetResolutionCount());
}

TEST_F(InternalCallsTest, AReferenceArgumentReachesBindingsOfEitherFormAsTheObjectStart)
{
    ScriptFrameScope frame;
    static ICall<ScriptObject*(Ref<IThing>)> s_Same{"Tests.Calls::Same"};
    static ICall<ScriptObject*(const Ref<IThing>&)> s_SameFromRef{"Tests.Calls::SameFromRef"};
    Ref<Node> node = New<Node>(1);
    // Static, so the captureless lambdas below can use it and still convert to plain function
    // pointers.
    static StaticRef<IThing> s_Root;
    s_Root = node;
    const Ref<IThing> thing = node;
    struct Case
    {
        const char* form;
        ScriptObject* (*call)(const ICall<ScriptObject*(Ref<IThing>)>&, const Ref<Node>&);
        bool null;
    };
    // Each row passes the argument in another form, so each picks a different ReferenceArgument
    // constructor: from a Ref, from an object pointer, from something convertible to a Ref, and
    // from nullptr.
    const Case cases[] = {
        {"a Ref of the class", [](const auto& call, const Ref<Node>& n) { return call(n); }, false},
        {"the object itself", [](const auto& call, const Ref<Node>& n) { return call(n.operator->()); }, false},
        {"a static root", [](const auto& call, const Ref<Node>&) { return call(s_Root); }, false},
        {"null", [](const auto& call, const Ref<Node>&) { return call(nullptr); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(c.null ? nullptr : node.GetObject(), c.call(s_Same, node));
    }
    // Here the Ref is already of the interface type, and the binding must still receive the start
    // of the object.
    EXPECT_EQ(node.GetObject(), s_Same(thing));
    EXPECT_EQ(node.GetObject(), s_SameFromRef(thing));
    EXPECT_EQ(node.GetObject(), s_SameFromRef(node.operator->()));
    EXPECT_EQ(nullptr, s_SameFromRef(nullptr));

    // A double of the other form put in place of a resolved call is called
    // as its own form.
    EXPECT_TRUE(OverrideInternalCall("Tests.Calls::Same", &SameFromRef));
    // s_Same cached its entry in the loop above. The override cleared that entry's
    // takesNormalForms, so this call goes through the caller, which builds the Ref that
    // SameFromRef expects.
    EXPECT_EQ(node.GetObject(), s_Same(node.operator->()));
    EXPECT_TRUE(OverrideInternalCall("Tests.Calls::Same", &Same));
    EXPECT_EQ(node.GetObject(), s_Same(node.operator->()));
    // The static root outlives the test and would go on holding the node.
    s_Root = nullptr;
}

TEST_F(InternalCallsTest, ADoubleNamedWithItsParameterListReachesACallResolvedToTheNameWithoutOne)
{
    static ICall<int32_t(int32_t, int32_t)> s_Add{"Tests.Calls::Add(System.Int32,System.Int32)"};
    // Has to run before the override: it makes s_Add cache the entry registered as
    // "Tests.Calls::Add", which is what the double must reach.
    EXPECT_EQ(5, s_Add(2, 3));
    const InternalCallEntry* registered = InternalCalls::Resolve("Tests.Calls::Add", InternalCallSignatureOf<int32_t(int32_t, int32_t)>());
    // Multiplying tells the double from the original, as 2 * 3 is 6 and 2 + 3 is 5. The unary plus
    // turns the lambda into a function pointer, from which the template can deduce the result and
    // parameter types.
    EXPECT_TRUE(OverrideInternalCall("Tests.Calls::Add(System.Int32,System.Int32)", +[](int32_t a, int32_t b) { return a * b; }));
    EXPECT_EQ(6, s_Add(2, 3));
    EXPECT_EQ(registered, InternalCalls::Resolve("Tests.Calls::Add(System.Int32,System.Int32)", InternalCallSignatureOf<int32_t(int32_t, int32_t)>()))
        << "no second entry beside the one resolved calls point at";
    // Puts the original back in the shared entry, since other tests expect Add to add.
    EXPECT_TRUE(OverrideInternalCall("Tests.Calls::Add(System.Int32,System.Int32)", &Add));
    EXPECT_EQ(5, s_Add(2, 3));
}

TEST_F(InternalCallsTest, MissingOrMismatchedCallsRaiseMissingMethodException)
{
    ScriptFrameScope frame;
    static ICall<void()> s_Missing{"Tests.Calls::Nothing(System.String)"};
    // The name is found through its part before "(", but the ICall has one parameter and Add has
    // two, so Resolve fails on the signature and not on the name.
    static ICall<int32_t(int32_t)> s_Mismatched{"Tests.Calls::Add(System.Int32)"};
    EXPECT_EQ("Tests.Calls::Nothing(System.String)", RaisedMessage([] { s_Missing(); }));
    // The text has no space before "(", which is the spelling SignatureText produces whichever way
    // the compiler writes the type.
    EXPECT_EQ("Internal call Tests.Calls::Add(System.Int32) is registered as int(int, int) but called as int(int)",
        RaisedMessage([] { s_Mismatched(1); }));
    // The lookup that raises nothing finds what Resolve finds, whatever the
    // signature.
    EXPECT_FALSE(InternalCalls::IsRegistered("Tests.Calls::Nothing(System.String)"));
    EXPECT_FALSE(InternalCalls::IsRegistered(nullptr));
    EXPECT_TRUE(InternalCalls::IsRegistered("Tests.Calls::Add(System.Int32)"));
    EXPECT_TRUE(InternalCalls::IsRegistered("Tests.Calls::Add"));
}

TEST_F(InternalCallsTest, RegisteringANameTwiceKeepsTheFirstUnlessItIsTheSameFunction)
{
    // SetUp has already registered this name with the same function and signature, so this
    // succeeds without adding an entry.
    EXPECT_TRUE(RegisterInternalCall("Tests.Calls::Add", &Add));
    LogCapture log;
    EXPECT_FALSE(RegisterInternalCall("Tests.Calls::Add", +[](int32_t a, int32_t) { return a; }));
    log.ExpectMessage("Internal call registered twice: Tests.Calls::Add", kLogTypeError);
    static ICall<int32_t(int32_t, int32_t)> s_Add{"Tests.Calls::Add"};
    // The refused function would return its first argument, 3. Getting 7 shows that Add is still
    // in place.
    EXPECT_EQ(7, s_Add(3, 4));
}

TEST_F(InternalCallsTest, ARaiseInABindingReachesScriptCodeWithTheLockReleased)
{
    ScriptFrameScope frame;
    static ICall<void(int32_t)> s_Locked{"Tests.Calls::Locked(System.Int32)"};
    // Script code calling the binding and catching what it raises.
    auto scriptCode = [] {
        try
        {
            s_Locked(-1);
        }
        catch (ArgumentOutOfRangeException* exception)
        {
            ScriptRuntime::SetExceptionInFlight(nullptr);
            return ScriptStringToUTF8(exception->GetMessage());
        }
        // A distinct text, so that a binding that fails to raise shows up plainly in the
        // comparison.
        return core::string("not raised");
    };
    EXPECT_EQ("negative", scriptCode());
    bool lockedElsewhere = false;
    // Tried from a second thread because a thread testing a mutex it might itself hold proves
    // nothing. The same thread unlocks it again if it got the lock.
    std::thread other([&] {
        lockedElsewhere = BindingMutex().TryLock();
        if (lockedElsewhere)
            BindingMutex().Unlock();
    });
    // The join must come before lockedElsewhere is read: it ends the other thread's write and
    // makes the value visible here.
    other.join();
    EXPECT_TRUE(lockedElsewhere);
}
