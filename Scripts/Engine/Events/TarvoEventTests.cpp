// Script events: invocation order and snapshots, serialized listeners in
// every argument mode, method resolution, argument checks and the rebuild
// after deserialization.
#include "Scripts/Engine/Events/EventTestSupport.h"

#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include <functional>

namespace EventTests
{
    using Calls_ = std::vector<std::string>;
    using IntEvent = TarvoEvent<int32_t>;
    using IntAction = TarvoAction<int32_t>;

    // An argument array holding values in order.
    inline Ref<ObjectArray> ArgumentsOf(std::initializer_list<Ref<ScriptObject>> values)
    {
        // Sized exactly to the list, since the length itself is under test: two values for a
        // one-parameter call must raise an argument error.
        Ref<ObjectArray> array = ObjectArray::New(static_cast<int64_t>(values.size()));
        int32_t i = 0;
        for (const Ref<ScriptObject>& value : values)
            array->Set(i++, value);
        return array;
    }

    // True when body raises a script exception of class E (or derived).
    template<class E, class Body>
    bool Raises(Body body)
    {
        // The handler for E has to come before the general one, which would otherwise catch E as
        // well.
        try
        {
            body();
        }
        catch (E*)
        {
            HandledScriptException handled;
            return true;
        }
        catch (::Exception*)
        {
            // A script exception of another class is swallowed and gives false, so the calling
            // expectation fails instead of the exception ending the test.
            HandledScriptException handled;
        }
        return false;
    }

    // Writes into the entries directly and leaves the stale flag alone. Entries added after an
    // invocation are therefore not heard until OnAfterDeserialize marks the event stale.
    void AddSerialized(const Ref<TarvoEventBase>& event, const Ref<SerializedListener>& listener) { event->m_SerializedListeners->m_Entries->Add(listener); }

    TEST_F(EventTest, SerializedListenersRunFirst_RuntimeListenersCountFromTheNextInvocation)
    {
        // Each receiver logs under its own letter, so the order of the log is the order of the
        // calls. Z belongs to the listener that must stay silent.
        Ref<Receiver> a = NewReceiver('A'), b = NewReceiver('B'), c = NewReceiver('C'), d = NewReceiver('D'), off = NewReceiver('Z');
        Ref<IntEvent> event = New<IntEvent>();
        AddSerialized(event, NewListener(a, "TakeInt", ListenerArgumentMode::EventDefined, 1));
        // State 0 keeps this listener from being called, while the states 1 and 2 of its
        // neighbours both let theirs run.
        AddSerialized(event, NewListener(off, "TakeInt", ListenerArgumentMode::EventDefined, 0));
        AddSerialized(event, NewListener(b, "TakeInt", ListenerArgumentMode::EventDefined, 2));
        event->AddListener(IntAction::Bind<&Receiver::TakeInt>(c));
        event->Invoke(1);
        // D joins after the first invocation has finished, so it appears only with argument 2,
        // behind C, which was added earlier.
        event->AddListener(IntAction::Bind<&Receiver::TakeInt>(d));
        event->Invoke(2);
        EXPECT_EQ((Calls_{ "A.TakeInt(1)", "B.TakeInt(1)", "C.TakeInt(1)", "A.TakeInt(2)", "B.TakeInt(2)", "C.TakeInt(2)", "D.TakeInt(2)" }), Calls());

        // One action twice runs twice; removing it removes both, never the
        // serialized listener of the same target and method.
        Calls().clear();
        Ref<IntAction> again = IntAction::Bind<&Receiver::TakeInt>(a);
        event->AddListener(again);
        event->AddListener(again);
        event->Invoke(3);
        // A newly bound action is passed on purpose: removal compares target and method, not the
        // identity of the action object. Invocation 4 then logs A once, from the serialized
        // listener alone.
        event->RemoveListener(IntAction::Bind<&Receiver::TakeInt>(a));
        event->Invoke(4);
        EXPECT_EQ((Calls_{ "A.TakeInt(3)", "B.TakeInt(3)", "C.TakeInt(3)", "D.TakeInt(3)", "A.TakeInt(3)", "A.TakeInt(3)", "A.TakeInt(4)", "B.TakeInt(4)",
                      "C.TakeInt(4)", "D.TakeInt(4)" }),
            Calls());
    }

    TEST_F(EventTest, FormsWithoutAndWithSeveralParametersMatchTheirEventArguments)
    {
        Ref<Receiver> a = NewReceiver('A');
        Ref<TarvoEvent<>> none = New<TarvoEvent<>>();
        // The serialized and the runtime listener run the same method, so the log must hold the
        // same line twice.
        AddSerialized(none, NewListener(a, "Ping", ListenerArgumentMode::EventDefined));
        none->AddListener(TarvoAction<>::Bind<&Receiver::Ping>(a));
        none->Invoke();

        using PairEvent = TarvoEvent<Ref<String>, Ref<Object>>;
        Ref<PairEvent> pair = New<PairEvent>();
        AddSerialized(pair, NewListener(a, "Pair", ListenerArgumentMode::EventDefined));
        // One parameter where the event passes two: no call.
        AddSerialized(pair, NewListener(a, "TakeString", ListenerArgumentMode::EventDefined));
        // Resolution asks for two parameters, so TakeString fails on its parameter count and only
        // Pair is called. The receiver itself serves as the object argument and is logged by its
        // class name.
        pair->Invoke(String::NewFromUTF8("x"), a);
        EXPECT_EQ((Calls_{ "A.Ping()", "A.Ping()", "A.Pair(x,Receiver)" }), Calls());
        EXPECT_EQ("TarvoEngine.Events.TarvoEvent TarvoEngine.Events.TarvoEvent", std::string(ScriptStringToUTF8(none->ToString()).c_str()));
    }

    TEST_F(EventTest, ListenersChangingTheEventDuringAnInvocation)
    {
        Ref<Receiver> a = NewReceiver('A'), b = NewReceiver('B');
        Ref<IntEvent> event = New<IntEvent>();
        // Adds B's listener once: B hears only the next invocation.
        Ref<IntAction> adder = IntAction::FromLambda([event, b](int32_t) {
            Calls().push_back("adder");
            event->AddListener(IntAction::Bind<&Receiver::TakeInt>(b));
        });
        event->AddListener(adder);
        // B's listener is added while this invocation is running and must not be reached by it,
        // which shows that the running call list is not extended.
        event->Invoke(1);
        // Without this removal the second invocation would log adder again and add a second
        // listener for B.
        event->RemoveListener(adder);
        event->Invoke(2);
        EXPECT_EQ((Calls_{ "adder", "B.TakeInt(2)" }), Calls());

        // A nested invocation writes the shared argument array: the outer
        // invocation's later listeners hear the nested argument.
        Calls().clear();
        Ref<IntEvent> nesting = New<IntEvent>();
        nesting->AddListener(IntAction::FromLambda([nesting](int32_t value) {
            // The guard ends the recursion: the nested invocation passes 9, so the lambda does
            // nothing the second time.
            if (value == 1)
                nesting->Invoke(9);
        }));
        nesting->AddListener(IntAction::Bind<&Receiver::TakeInt>(a));
        // The outer invocation stores 1 and the lambda starts the nested one, which stores 9 and
        // lets A hear it. Back in the outer invocation the array still holds 9, so A hears 9 again
        // and never 1.
        nesting->Invoke(1);
        EXPECT_EQ((Calls_{ "A.TakeInt(9)", "A.TakeInt(9)" }), Calls());
    }

    TEST_F(EventTest, SerializedListenersPassWhatTheirArgumentModeSays)
    {
        Ref<Receiver> target = NewReceiver('R');
        Ref<Crate> crate = New<Crate>();
        // A nonzero nativePtr makes the crate count as a living engine object; the receiver that
        // dies in a later test gets 0.
        crate->nativePtr = 1;
        const core::string crateTypeName = ScriptLookup::GetAssemblyQualifiedName(Crate::StaticClass());
        // Each row gives one listener its method and mode and the log expected from an invocation
        // with 7. An empty expected log means that the listener is dropped without raising
        // anything.
        struct Case
        {
            const char* name;
            const char* method;
            ListenerArgumentMode mode;
            // A plain function pointer, so the lambdas in the table can't capture; whatever they
            // need is handed in. A null fill leaves the argument as it was constructed.
            void (*fill)(const Ref<ListenerArgument>& argument, const Ref<Crate>& crate, const Ref<Receiver>& target, const char* crateTypeName);
            Calls_ expected;
        } cases[] = {
            { "event arguments", "TakeInt", ListenerArgumentMode::EventDefined, nullptr, { "R.TakeInt(7)" } },
            { "no argument on a one-parameter event", "Ping", ListenerArgumentMode::Void, nullptr, { "R.Ping()" } },
            { "bound int32", "TakeInt", ListenerArgumentMode::Int, [](auto& argument, auto&, auto&, auto) { argument->m_IntArg = 42; }, { "R.TakeInt(42)" } },
            { "bound float", "TakeFloat", ListenerArgumentMode::Float, [](auto& argument, auto&, auto&, auto) { argument->m_FloatArg = 1.5f; }, { "R.TakeFloat(1.500000)" } },
            { "bound string", "TakeString", ListenerArgumentMode::String, [](auto& argument, auto&, auto&, auto) { argument->m_StringArg = String::NewFromUTF8("hi"); },
                { "R.TakeString(hi)" } },
            { "bound bool", "TakeBool", ListenerArgumentMode::Bool, [](auto& argument, auto&, auto&, auto) { argument->m_BoolArg = true; }, { "R.TakeBool(true)" } },
            { "object of a class known only from data", "TakeCrate", ListenerArgumentMode::Object,
                [](auto& argument, auto& crate, auto&, auto typeName) {
                    argument->m_ObjectArg = crate;
                    // The type name is what makes TakeCrate eligible. Without it the lookup would
                    // use the engine Object class, which a Crate parameter does not accept.
                    argument->m_ObjectArgTypeName = String::NewFromUTF8(typeName);
                },
                { "R.TakeCrate(Crate)" } },
            { "object of an unrelated class passes null", "TakeCrate", ListenerArgumentMode::Object,
                [](auto& argument, auto&, auto& target, auto typeName) {
                    // The stored object is a Receiver while the type name says Crate. The method
                    // is still found through the name, and the object that doesn't fit is replaced
                    // by null.
                    argument->m_ObjectArg = target;
                    argument->m_ObjectArgTypeName = String::NewFromUTF8(typeName);
                },
                { "R.TakeCrate(null)" } },
            { "bare engine class name", "TakeGameObject", ListenerArgumentMode::Object,
                [](auto& argument, auto&, auto&, auto) { argument->m_ObjectArgTypeName = String::NewFromUTF8("TarvoEngine.GameObject"); }, { "R.TakeGameObject(null)" } },
            { "object parameter for int32: the base's int32 method", "Score", ListenerArgumentMode::Int, [](auto& argument, auto&, auto&, auto) { argument->m_IntArg = 5; },
                { "R.BaseScore(5)" } },
            { "object parameter for int32 and no other: none", "Boxed", ListenerArgumentMode::Int, nullptr, {} },
            { "a static method is never chosen", "Shout", ListenerArgumentMode::Int, nullptr, {} },
            { "unknown mode", "TakeInt", static_cast<ListenerArgumentMode>(7), nullptr, {} },
            { "no such method", "Missing", ListenerArgumentMode::Void, nullptr, {} },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Calls().clear();
            // A new event per row starts out stale, so its first invocation builds calls from that
            // row's listener alone.
            Ref<IntEvent> event = New<IntEvent>();
            Ref<SerializedListener> listener = NewListener(target, c.method, c.mode);
            // The argument must be filled before the invocation, because that is when the listener
            // is turned into a call.
            if (c.fill != nullptr)
                c.fill(listener->m_Argument, crate, target, crateTypeName.c_str());
            AddSerialized(event, listener);
            // The 7 shows up only in the EventDefined row; the bound modes log their stored values
            // instead. For Score, the object parameter is passed over in favour of the base's
            // int32 method. For Boxed, the object parameter accepts the boxed int32, but
            // PrimitivesAgree rejects the pair and no call is made.
            event->Invoke(7);
            EXPECT_EQ(c.expected, Calls());
        }
    }

    TEST_F(EventTest, ObjectArgumentCallsOfADataClassShareOneMadeForm)
    {
        Ref<Receiver> target = NewReceiver('R');
        Ref<ListenerArgument> argument = New<ListenerArgument>();
        // The class reaches the call factory only as text, the way serialized data would name it.
        argument->m_ObjectArgTypeName = String::NewFromUTF8(ScriptLookup::GetAssemblyQualifiedName(Crate::StaticClass()).c_str());
        const Ref<MethodInfo> method = MethodOf(Receiver::StaticClass(), "TakeCrate");
        Ref<ListenerCall> first = SerializedListener::CreateObjectArgumentCall(target, method, argument);
        // Made from the same inputs as the first call, so that the classes of the two can be
        // compared below.
        Ref<ListenerCall> second = SerializedListener::CreateObjectArgumentCall(target, method, argument);
        // Asserted rather than expected, since the following lines dereference the call.
        ASSERT_FALSE(first.IsNull());
        const ScriptClassMetadata* metadata = GetMetadata(first->GetClass());
        ASSERT_NE(nullptr, metadata);
        EXPECT_STREQ("BoundArgumentListenerCall`1", first->GetClass()->name);
        ASSERT_EQ(1u, metadata->genericArguments.size());
        // The single generic argument is the class found through the type name, not the general
        // engine Object class.
        EXPECT_EQ(Crate::StaticClass(), metadata->genericArguments[0]);
        // Comparing class pointers shows that the second call reused the form made for the first
        // instead of making another.
        EXPECT_EQ(first->GetClass(), second->GetClass());
        EXPECT_TRUE(first->Matches(target, method));
    }

    TEST_F(EventTest, ArgumentErrorsAreRaisedEvenForDeadTargets_DeadTargetsAreSkipped)
    {
        const Ref<MethodInfo> takeInt = MethodOf(Receiver::StaticClass(), "TakeInt");
        const Ref<MethodInfo> takeString = MethodOf(Receiver::StaticClass(), "TakeString");
        // The same steps run against a living and a dead target. The three raising invocations
        // must behave alike in both rounds, so arguments have to be checked before the target's
        // state is looked at.
        for (const bool alive : { true, false })
        {
            SCOPED_TRACE(alive ? "alive target" : "dead target");
            Calls().clear();
            Ref<Receiver> target = NewReceiver('R', alive);
            Ref<ListenerCall> intCall = New<DelegateListenerCall<int32_t>>(target, takeInt);
            Ref<ListenerCall> stringCall = New<DelegateListenerCall<Ref<String>>>(target, takeString);
            // Two values for one parameter fail on the count, although each of them alone would be
            // a valid int.
            EXPECT_TRUE(Raises<ArgumentException>([&] { intCall->InvokeWithArguments(ArgumentsOf({ AsObject(1), AsObject(2) })); }));
            EXPECT_TRUE(Raises<ArgumentException>([&] { intCall->InvokeWithArguments(ArgumentsOf({ String::NewFromUTF8("1") })); }));
            // A null array is a null-reference error, unlike an array of the wrong length or
            // content, which is an argument error.
            EXPECT_TRUE(Raises<NullReferenceException>([&] { intCall->InvokeWithArguments(nullptr); }));
            // Null is a valid value for a string parameter, so this raises nothing: the living
            // target logs it and the dead one is skipped.
            stringCall->InvokeWithArguments(ArgumentsOf({ nullptr }));
            intCall->InvokeWithArguments(ArgumentsOf({ AsObject(3) }));
            // No log at all for the dead target shows that valid arguments don't reach it either.
            EXPECT_EQ(alive ? (Calls_{ "R.TakeString(null)", "R.TakeInt(3)" }) : Calls_{}, Calls());
        }
        // A target that dies after its call was made is skipped from then on.
        Calls().clear();
        Ref<Receiver> dying = NewReceiver('D');
        Ref<ListenerCall> dyingCall = New<DelegateListenerCall<int32_t>>(dying, takeInt);
        dyingCall->InvokeWithArguments(ArgumentsOf({ AsObject(5) }));
        // An int parameter also takes a box of an enum over int, by the
        // unboxing rule; a null element is the null-reference error.
        dyingCall->InvokeWithArguments(ArgumentsOf({ AsObject(ListenerArgumentMode::Int) }));
        EXPECT_TRUE(Raises<NullReferenceException>([&] { dyingCall->InvokeWithArguments(ArgumentsOf({ Ref<ScriptObject>() })); }));
        // The target's state is read at each invocation, not remembered from construction, so the
        // call made while it was alive now skips it.
        dying->nativePtr = 0;
        dyingCall->InvokeWithArguments(ArgumentsOf({ AsObject(6) }));
        // The boxed enum value Int arrives as 3, and the 6 is missing because the target was dead
        // by then.
        EXPECT_EQ((Calls_{ "D.TakeInt(5)", "D.TakeInt(3)" }), Calls());
        // A target that is no engine object is always called.
        Calls().clear();
        New<DelegateListenerCall<int32_t>>(New<Plain>(), MethodOf(Plain::StaticClass(), "TakeInt"))->InvokeWithArguments(ArgumentsOf({ AsObject(4) }));
        EXPECT_EQ((Calls_{ "plain.TakeInt(4)" }), Calls());

        ArgumentNullException* raised = nullptr;
        // Returns the parameter name carried by the ArgumentNullException, or "none" when nothing
        // is raised. Other exceptions pass through and fail the test.
        auto nameOf = [&](auto body) -> std::string {
            try
            {
                body();
            }
            catch (ArgumentNullException* e)
            {
                HandledScriptException handled;
                raised = e;
                return ScriptStringToUTF8(e->GetParamName()).c_str();
            }
            return "none";
        };
        // Both arguments are null here, so getting "target" back also fixes the order of the
        // checks: target before method.
        EXPECT_EQ("target", nameOf([&] { New<DelegateListenerCall<int32_t>>(Ref<ScriptObject>(), Ref<MethodInfo>()); }));
        EXPECT_EQ("method", nameOf([&] { New<DelegateListenerCall<int32_t>>(NewReceiver('R'), Ref<MethodInfo>()); }));
    }

    TEST_F(EventTest, ACallWhoseTargetCannotDieKeepsEveryArgumentRuleOnEveryInvocation)
    {
        // Such a call (a target that is no engine object, a lambda) passes
        // arguments of exactly its parameters' classes without a check call
        // once its first invocation read those classes; the table runs twice
        // so that every case also meets a call that has read them.
        Ref<ListenerCall> intCall = New<DelegateListenerCall<int32_t>>(New<Plain>(), MethodOf(Plain::StaticClass(), "TakeInt"));
        Ref<ListenerCall> stringCall = New<DelegateListenerCall<Ref<String>>>(TarvoAction<Ref<String>>::FromLambda([](Ref<String> text) {
            Calls().push_back(text.IsNull() ? std::string("lambda(null)") : "lambda(" + std::string(ScriptStringToUTF8(text).c_str()) + ")");
        }));
        enum class Outcome { kCalled, kArgumentError, kNullError };
        struct Case
        {
            const char* name;
            // Points to one of the two calls above, so both rounds use the same call object and
            // whatever it remembered in the first round is still there in the second.
            Ref<ListenerCall>* call;
            // A function rather than a finished array, so that every round gets newly made
            // arguments.
            std::function<Ref<ObjectArray>()> arguments;
            Outcome outcome;
            const char* called;
        };
        const Case cases[] = {
            { "an int", &intCall, [&] { return ArgumentsOf({ AsObject(7) }); }, Outcome::kCalled, "plain.TakeInt(7)" },
            { "an enum over int unboxes", &intCall, [&] { return ArgumentsOf({ AsObject(ListenerArgumentMode::Int) }); }, Outcome::kCalled, "plain.TakeInt(3)" },
            { "null for an int", &intCall, [&] { return ArgumentsOf({ Ref<ScriptObject>() }); }, Outcome::kNullError, "" },
            { "a string for an int", &intCall, [&] { return ArgumentsOf({ String::NewFromUTF8("7") }); }, Outcome::kArgumentError, "" },
            { "two arguments for one", &intCall, [&] { return ArgumentsOf({ AsObject(1), AsObject(2) }); }, Outcome::kArgumentError, "" },
            { "a string", &stringCall, [&] { return ArgumentsOf({ String::NewFromUTF8("a") }); }, Outcome::kCalled, "lambda(a)" },
            { "null for a string", &stringCall, [&] { return ArgumentsOf({ Ref<ScriptObject>() }); }, Outcome::kCalled, "lambda(null)" },
            { "an int for a string", &stringCall, [&] { return ArgumentsOf({ AsObject(1) }); }, Outcome::kArgumentError, "" },
        };
        // The error rows matter most in the second round, where a call that already knows its
        // parameter classes must still refuse what doesn't match them.
        for (int round = 0; round < 2; ++round)
            for (const Case& c : cases)
            {
                SCOPED_TRACE(std::string(c.name) + (round == 0 ? ", first round" : ", second round"));
                Calls().clear();
                // Built outside the lambda, so an exception raised while making the arguments
                // can't pass for the error the row expects.
                const Ref<ObjectArray> arguments = c.arguments();
                auto invoke = [&] { (*c.call)->InvokeWithArguments(arguments); };
                if (c.outcome == Outcome::kArgumentError)
                    EXPECT_TRUE(Raises<ArgumentException>(invoke));
                else if (c.outcome == Outcome::kNullError)
                    EXPECT_TRUE(Raises<NullReferenceException>(invoke));
                else
                    invoke();
                // Checked for the error rows too: the log must stay empty, so the error has to
                // come before the listener runs.
                EXPECT_EQ(c.outcome == Outcome::kCalled ? Calls_{ c.called } : Calls_{}, Calls());
            }
    }

    TEST_F(EventTest, AThrowingListenerStopsTheRest)
    {
        Ref<Receiver> after = NewReceiver('B');
        Ref<IntEvent> event = New<IntEvent>();
        // Added first, so it raises before the second listener gets its turn.
        event->AddListener(IntAction::FromLambda([](int32_t) { Raise(New<InvalidOperationException>(String::NewFromUTF8("listener failed"))); }));
        event->AddListener(IntAction::Bind<&Receiver::TakeInt>(after));
        // The exception has to leave Invoke itself with its own class; the event neither swallows
        // nor wraps it.
        EXPECT_TRUE(Raises<InvalidOperationException>([&] { event->Invoke(1); }));
        // The invocation ends at the failing listener, so the one after it is never called.
        EXPECT_TRUE(Calls().empty());
    }

    TEST_F(EventTest, DeserializationRebuildsTheSerializedCallsAndKeepsTheRuntimeOnes)
    {
        Ref<Receiver> a = NewReceiver('A'), b = NewReceiver('B'), c = NewReceiver('C');
        Ref<IntEvent> event = New<IntEvent>();
        AddSerialized(event, NewListener(a, "TakeInt", ListenerArgumentMode::EventDefined));
        event->AddListener(IntAction::Bind<&Receiver::TakeInt>(c));
        // Builds the call for A from the first data and clears the stale flag, which the next
        // steps depend on.
        event->Invoke(1);
        // New data: the calls built from the old data stay until the
        // serializer reports it filled the event.
        event->m_SerializedListeners->m_Entries->Clear();
        AddSerialized(event, NewListener(b, "TakeInt", ListenerArgumentMode::EventDefined));
        // The entries now name only B, yet A is heard again: the event isn't stale, so it keeps
        // using the calls it has.
        event->Invoke(2);
        // Stands in for the serializer's report. It drops A's call and marks the event stale, so
        // invocation 3 builds B's call and places it ahead of C, the runtime listener that was
        // kept.
        event->OnAfterDeserialize();
        event->Invoke(3);
        EXPECT_EQ((Calls_{ "A.TakeInt(1)", "C.TakeInt(1)", "A.TakeInt(2)", "C.TakeInt(2)", "B.TakeInt(3)", "C.TakeInt(3)" }), Calls());
        // The name must be that of the concrete int32 form, not of the base class that sets the
        // field.
        EXPECT_EQ(ScriptLookup::GetAssemblyQualifiedName(IntEvent::StaticClass()), ScriptStringToUTF8(event->m_EventTypeName));
    }

    TEST_F(EventTest, StripTypeNameDetailsCutsAtTheEarliestMarker)
    {
        // The rows put the markers in different orders. With PublicKeyToken ahead of Culture, a
        // cut at Culture would leave the token in the text, so the earliest marker must win. The
        // assembly name after the first comma stays, and a name without markers is unchanged.
        struct Case
        {
            const char* name;
            const char* expected;
        } cases[] = {
            { "Game.Crate", "Game.Crate" },
            { "Game.Crate, Game", "Game.Crate, Game" },
            { "Game.Crate, Game, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null", "Game.Crate, Game" },
            { "Game.Crate, Game, PublicKeyToken=null, Culture=neutral", "Game.Crate, Game" },
            { "Game.Crate, Game, Culture=neutral", "Game.Crate, Game" },
            { "", "" },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ref<ListenerArgument> argument = New<ListenerArgument>();
            argument->m_ObjectArgTypeName = String::NewFromUTF8(c.name);
            // The cut happens in this callback; assigning the field alone leaves the text whole.
            argument->OnAfterDeserialize();
            EXPECT_EQ(c.expected, std::string(ScriptStringToUTF8(argument->m_ObjectArgTypeName).c_str()));
        }
    }

    TEST_F(EventTest, SerializedFieldsAreRegisteredInOrderWithTheirMarksAndFormerNames)
    {
        // Rows of one class must stay together and in the order of their fields, because the
        // offset check below compares each row with the one before it.
        struct FieldCase
        {
            // The class getter is stored and called in the loop, so building the table itself asks
            // for no class.
            const ScriptClass* (*klass)();
            const char* field;
            // Compared in order and in full, so m_State must list m_Enabled before enabled, and a
            // field without former names must have none registered.
            std::vector<std::string> formerNames;
        } cases[] = {
            { &ListenerArgument::StaticClass, "m_ObjectArg", { "objectArgument" } },
            { &ListenerArgument::StaticClass, "m_ObjectArgTypeName", { "objectArgumentAssemblyTypeName" } },
            { &ListenerArgument::StaticClass, "m_IntArg", { "intArgument" } },
            { &ListenerArgument::StaticClass, "m_FloatArg", { "floatArgument" } },
            { &ListenerArgument::StaticClass, "m_StringArg", { "stringArgument" } },
            { &ListenerArgument::StaticClass, "m_BoolArg", {} },
            { &SerializedListener::StaticClass, "m_TargetObject", { "instance" } },
            { &SerializedListener::StaticClass, "m_Method", { "methodName" } },
            { &SerializedListener::StaticClass, "m_ArgumentMode", { "mode" } },
            { &SerializedListener::StaticClass, "m_Argument", { "arguments" } },
            { &SerializedListener::StaticClass, "m_State", { "m_Enabled", "enabled" } },
            { &SerializedListenerGroup::StaticClass, "m_Entries", { "m_Listeners" } },
            { &TarvoEventBase::StaticClass, "m_SerializedListeners", { "m_PersistentListeners" } },
            { &TarvoEventBase::StaticClass, "m_EventTypeName", {} },
        };
        const ScriptClass* previousClass = nullptr;
        int32_t previousOffset = -1;
        for (const FieldCase& c : cases)
        {
            SCOPED_TRACE(c.field);
            const ScriptClass* klass = c.klass();
            const ScriptFieldInfo* field = ScriptLookup::FindField(klass, c.field);
            // Asserted, because everything below reads through the pointer.
            ASSERT_NE(nullptr, field);
            // Copied into strings so that the comparison goes by text and not by pointer.
            std::vector<std::string> formerNames(field->formerNames.begin(), field->formerNames.end());
            EXPECT_EQ(c.formerNames, formerNames);
            bool marked = false;
            // Collected with or, since the mark may stand anywhere among the field's attributes
            // and others may follow it.
            for (const ScriptAttributeRecord* attribute : field->customAttributes)
                marked |= attribute->attributeClass == SerializeFieldAttribute::StaticClass();
            EXPECT_TRUE(marked);
            // Offsets are comparable only within one class, so the first row of each class is not
            // compared. The strict comparison also rules out two fields at the same offset.
            if (klass == previousClass)
            {
                EXPECT_GT(field->offset, previousOffset);
            }
            previousClass = klass;
            previousOffset = field->offset;
        }
        // Lookup by image, namespace and name must give the very class object that the C++ type
        // uses, not an equal copy.
        EXPECT_EQ(TarvoEventBase::StaticClass(), ScriptLookup::FindClass(ScriptImages::Find(kEngineImage), "TarvoEngine.Events", "TarvoEventBase"));
        // The flag is checked on the int32 form, since each form registers its own class and has
        // to carry the mark itself.
        EXPECT_TRUE(ScriptLookup::GetTypeAttributes(IntEvent::StaticClass()) & kTypeSerializable);
        EXPECT_EQ(0, CheckSerializableReferenceMembers());
    }
}
