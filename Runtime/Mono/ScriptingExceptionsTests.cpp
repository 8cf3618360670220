/*
 * Checks that raising a script exception from engine code gives script code the right class,
 * message and result code. Most tests run a raise inside Caught, which catches the thrown pointer,
 * clears the runtime's in-flight exception and hands back a Ref to inspect. Others call the
 * message helpers directly: the UTF-8 cut and the enum error text. One test goes through a
 * registered internal call, to show that a raise unwinds native code and lets go of its lock on
 * the way.
 */
#include "Runtime/Mono/ScriptingExceptions.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/BridgeTestClasses.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Scripts/Engine/TarvoException.h"
#include "Tests/Support/ScriptText.h"

namespace
{
    // Script code around a raise: the exception it catches, null when none.
    template<class Body>
    Ref<Exception> Caught(Body body)
    {
        Ref<Exception> caught;
        try
        {
            body();
        }
        catch (Exception* exception)
        {
            // The Ref takes over the bare pointer before the handler ends, so the exception can be
            // inspected after the catch.
            caught = RefTo(exception);
        }
        // Runs whether or not something was caught, so a raise in one case leaves no in-flight
        // exception for the next.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        return caught;
    }

    // Needs a non-null Ref, so callers that could get none assert on it first.
    std::string MessageOf(const Ref<Exception>& exception) { return ScriptText(exception->GetMessage()); }

    // One row of the raise table. The raise is a plain function pointer, so the lambdas in the
    // table can't capture anything.
    struct RaiseCase
    {
        const char* what;
        void (*raise)();
        const char* nameSpace;
        const char* name;
        const char* message;
    };

    // Runs the raises as a table and compares namespace, class name and message of what was
    // caught. The two bridge rows take finished text: "100%" must come through as it is, so it
    // can't be treated as a format.
    TEST(ScriptingExceptions, EachRaiseMakesItsClassWithTheFormattedMessage)
    {
        ScriptFrameScope frame;
        const RaiseCase cases[] = {
            { "from name", [] { Scripting::RaiseExceptionFromName("System", "IndexOutOfRangeException", "at %d", 4); }, "System", "IndexOutOfRangeException", "at 4" },
            { "null", [] { Scripting::RaiseNullException("%s is null", "target"); }, "System", "NullReferenceException", "target is null" },
            { "argument", [] { Scripting::RaiseArgumentException("bad %s", "size"); }, "System", "ArgumentException", "bad size" },
            { "invalid operation", [] { Scripting::RaiseInvalidOperationException("not %s", "now"); }, "System", "InvalidOperationException", "not now" },
            { "engine", [] { Scripting::RaiseTarvoException("broken %d", 7); }, "TarvoEngine", "TarvoException", "broken 7" },
            { "seam's null", [] { GetScriptingBridge()->RaiseNullException("100%"); }, "System", "NullReferenceException", "100%" },
            { "seam's engine", [] { GetScriptingBridge()->RaiseTarvoException("tag"); }, "TarvoEngine", "TarvoException", "tag" },
            { "wrapper", [] { Scripting::RaiseNullReferenceForWrapper(nullptr); }, "System", "NullReferenceException", "" },
            { "require", [] { Scripting::RequireNonNull(static_cast<ScriptingObjectPtr>(nullptr)); }, "System", "NullReferenceException", "(null)" },
            { "argument null", [] { Scripting::RaiseArgumentNullException("count"); }, "System", "ArgumentNullException",
                "Value cannot be null.\nParameter name: count" },
        };
        for (const RaiseCase& c : cases)
        {
            Ref<Exception> exception = Caught(c.raise);
            // Stops the test when nothing was raised, since the checks below dereference the
            // exception.
            ASSERT_FALSE(exception.IsNull()) << c.what;
            EXPECT_STREQ(c.nameSpace, exception->GetClass()->nameSpace) << c.what;
            EXPECT_STREQ(c.name, exception->GetClass()->name) << c.what;
            EXPECT_EQ(c.message, MessageOf(exception)) << c.what;
        }
        // The parameter name is also kept apart from the message, so it is read back through the
        // derived class.
        Ref<Exception> argumentNull = Caught([] { Scripting::RaiseArgumentNullException("count"); });
        EXPECT_EQ("count", ScriptText(Cast<ArgumentNullException>(argumentNull)->GetParamName()));
        Ref<Exception> engine = Caught([] { Scripting::RaiseTarvoException("x"); });
        EXPECT_EQ(TarvoEngine::TarvoException::StaticClass(), engine->GetClass());
        EXPECT_EQ(TarvoEngine::kTarvoExceptionResult, engine->GetHResult());
    }

    // Compares pointers, not text: the same object must come back, not an equal copy.
    TEST(ScriptingExceptions, RequireNonNullReturnsANonNullValueUnchanged)
    {
        ScriptFrameScope frame;
        Ref<String> text = String::NewFromUTF8("kept");
        ScriptingObjectPtr value = ToScriptingObject(text.operator->());
        EXPECT_EQ(value, Scripting::RequireNonNull(value));
    }

    // Raises with a 6000-byte message, 5100 letters and then 450 two-byte characters, and checks
    // where it was cut.
    TEST(ScriptingExceptions, ALongMessageIsCutWithinTheBufferAtAWholeCharacter)
    {
        ScriptFrameScope frame;
        // Two-byte characters from an even offset: the last byte that fits is
        // a lead byte, so a plain byte cut would leave half a character.
        std::string text(5100, 'a');
        while (text.size() < 6000)
            text += "\xC3\xA9";
        Ref<Exception> exception = Caught([&] { Scripting::RaiseArgumentException("%s", text.c_str()); });
        const std::string message = MessageOf(exception);
        // One byte of the capacity goes to the terminator, so capacity - 1 is the longest message.
        // The lower bound leaves room for dropping a partial character but fails a cut that
        // discards more. The prefix check then shows that nothing was altered before the cut.
        EXPECT_LE(message.size(), Scripting::kExceptionMessageCapacity - 1);
        EXPECT_GE(message.size(), Scripting::kExceptionMessageCapacity - 4);
        EXPECT_EQ(text.substr(0, message.size()), message);
    }

    // The capacity counts the terminator, so at most capacity - 1 bytes of text are kept.
    struct FitCase
    {
        const char* text;
        size_t capacity;
        size_t expected;
    };

    // In the "ab" plus two-byte character row, capacity 4 leaves 3 bytes. The third would be a
    // lone lead byte, so the result steps back to 2. Capacity 0 has no room even for the
    // terminator and must give 0, not wrap around.
    TEST(ScriptingExceptions, FitUTF8KeepsOnlyWholeCharacters)
    {
        const FitCase cases[] = {
            { "abc", 8, 3 },             // fits
            { "abcdef", 4, 3 },          // ASCII cut anywhere
            { "ab\xC3\xA9", 4, 2 },      // two-byte character cut after its lead byte
            { "ab\xC3\xA9z", 5, 4 },     // two-byte character ends at the cut
            { "a\xE2\x82\xAC", 4, 1 },   // three-byte character cut after two bytes
            { "\xF0\x9F\x98\x80x", 5, 4 }, // four-byte character fits exactly
            { "\xF0\x9F\x98\x80", 4, 0 },  // four-byte character does not fit at all
            { "abc", 0, 0 },
        };
        for (const FitCase& c : cases)
            EXPECT_EQ(c.expected, Scripting::FitUTF8(c.text, strlen(c.text), c.capacity)) << c.text << " in " << c.capacity;
    }

    // Shared by the binding and the test, which looks at the lock from another thread. The
    // function-local static is built on first use.
    Mutex& BindingMutex()
    {
        static Mutex s_Mutex;
        return s_Mutex;
    }

    // A binding that raises while it holds its lock.
    void LockedBinding(int32_t value)
    {
        // The raise leaves this function as a C++ exception, so the scoped lock's destructor is
        // what unlocks the mutex.
        ScopedMutexLock lock(BindingMutex());
        if (value < 0)
            Scripting::RaiseArgumentException("negative: %d", value);
    }

    // Calls the binding through the internal call table with -2, so the exception has to cross
    // that boundary before Caught sees it.
    TEST(ScriptingExceptions, ARaiseInAnInternalCallReachesTheScriptWithTheLockReleased)
    {
        ScriptFrameScope frame;
        // The static makes the registration run once even if the test is repeated in one process.
        // The signature string must match the one s_Locked looks up.
        static const bool s_Registered = RegisterInternalCall("Tests.ExceptionBindings::Locked(System.Int32)", &LockedBinding);
        ASSERT_TRUE(s_Registered);
        static ICall<void(int32_t)> s_Locked{"Tests.ExceptionBindings::Locked(System.Int32)"};
        Ref<Exception> exception = Caught([] { s_Locked(-2); });
        ASSERT_TRUE(Is<ArgumentException>(exception));
        EXPECT_EQ("negative: -2", MessageOf(exception));
        bool lockedElsewhere = false;
        // Tries the lock from a second thread, where a mutex still held by the raising thread
        // can't be taken. It unlocks only after a successful try.
        std::thread other([&] {
            lockedElsewhere = BindingMutex().TryLock();
            if (lockedElsewhere)
                BindingMutex().Unlock();
        });
        // The join must come before the result is read, because the thread writes it through a
        // reference.
        other.join();
        EXPECT_TRUE(lockedElsewhere);
    }

    // Covers the constructors with a message, with nothing, and with a message and an inner
    // exception. The result code must be the same for all three.
    TEST(ScriptingExceptions, TarvoExceptionConstructorsSetTheResultCode)
    {
        ScriptFrameScope frame;
        Ref<TarvoEngine::TarvoException> withMessage = New<TarvoEngine::TarvoException>(String::NewFromUTF8("bad"));
        EXPECT_EQ(TarvoEngine::kTarvoExceptionResult, withMessage->GetHResult());
        EXPECT_EQ("bad", MessageOf(withMessage));
        Ref<TarvoEngine::TarvoException> plain = New<TarvoEngine::TarvoException>();
        EXPECT_EQ(TarvoEngine::kTarvoExceptionResult, plain->GetHResult());
        EXPECT_NE("<null>", MessageOf(plain));
        // The inner exception is passed as its base type, and the check below compares object
        // identity.
        Ref<TarvoEngine::TarvoException> chained = New<TarvoEngine::TarvoException>(String::NewFromUTF8("outer"), RefTo<Exception>(plain.operator->()));
        EXPECT_EQ(TarvoEngine::kTarvoExceptionResult, chained->GetHResult());
        EXPECT_EQ(plain.operator->(), chained->GetInnerException().operator->());
    }

    // Builds a field record by hand, so no real class needs an unsupported field. The expected
    // text gives the enum with its namespace but the declaring class by its bare name.
    TEST(ScriptingExceptions, UnsupportedEnumTypeErrorNamesTypeFieldAndDeclaringClass)
    {
        BridgeTests::EnsureRegistered();
        const ScriptClass* small = Scripting::FindClass("BridgeTests.dll", "Tests", "Small");
        ASSERT_NE(nullptr, small);
        const ScriptFieldInfo field("mode", small, BridgeTests::Callee::Inner::StaticClass(), 0);
        EXPECT_EQ("Unsupported enum type 'Tests.Small' used for field 'mode' in class 'Inner'", Scripting::FormatUnsupportedEnumTypeError(field));
    }
}
