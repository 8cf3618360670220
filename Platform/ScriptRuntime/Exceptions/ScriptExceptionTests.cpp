/*
 * Tests what a raised script exception carries: class, message, result code and recorded frames.
 * Caught runs a raising body and hands the exception back as a Ref, which a test inspects directly
 * or through a StackTrace. Several line checks are computed from __LINE__, so the distance between
 * a marked or raising statement and its check is part of the test.
 */
#include "Platform/ScriptRuntime/Exceptions/StackTrace.h"
#include "Platform/ScriptRuntime/Invocation/InvocationTestClasses.h"

#include <cstring>
#include "Tests/Support/LogSink.h"
#include "Tests/Support/ScriptText.h"
#include <string>

namespace
{
    class ScriptExceptionTest : public ScriptRuntimeTest
    {
    };

    // Gives a null Ref when body returns without raising, which callers can assert on. Only
    // pointers to Exception or a class derived from it are caught; anything else thrown passes
    // through to the test framework.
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
            caught = RefTo(exception);
        }
        // A plain C++ catch does not reset this per-thread mark, so it is cleared by hand before
        // the next raise.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        return caught;
    }

}

TEST_F(ScriptExceptionTest, RaiseByNameMakesTheNamedClassWithMessageAndResultCode)
{
    ScriptFrameScope frame;
    const struct
    {
        const char* name;
        const ScriptClass* klass;
        uint32_t hresult;
    } cases[] = {
        {"Exception", Exception::StaticClass(), 0x80131500u},
        {"InvalidOperationException", InvalidOperationException::StaticClass(), 0x80131509u},
        {"ArgumentException", ArgumentException::StaticClass(), 0x80070057u},
        {"ArgumentOutOfRangeException", ArgumentOutOfRangeException::StaticClass(), 0x80131502u},
        {"MissingMethodException", MissingMethodException::StaticClass(), 0x80131513u},
        {"TargetParameterCountException", TargetParameterCountException::StaticClass(), 0x8002000Eu},
    };
    for (const auto& c : cases)
    {
        Ref<Exception> exception = Caught([&] { RaiseExceptionByName("System", c.name, "the message"); });
        ASSERT_FALSE(exception.IsNull()) << c.name;
        EXPECT_EQ(c.klass, exception->GetClass()) << c.name;
        EXPECT_EQ("the message", ScriptText(exception->GetMessage())) << c.name;
        // The codes do not fit a positive int32_t: 0x80131500 becomes -2146233088, the signed form
        // GetHResult returns.
        EXPECT_EQ(static_cast<int32_t>(c.hresult), exception->GetHResult()) << c.name;
    }
    // An unknown name still raises, as a plain exception, and says why.
    LogCapture log;
    Ref<Exception> unknown = Caught([] { RaiseExceptionByName("Nowhere", "NoSuchException", "kept"); });
    EXPECT_EQ(Exception::StaticClass(), unknown->GetClass());
    EXPECT_EQ("kept", ScriptText(unknown->GetMessage()));
    log.ExpectMessage("No exception class Nowhere.NoSuchException", kLogTypeError);
}

TEST_F(ScriptExceptionTest, ArgumentNullNamesTheParameter)
{
    ScriptFrameScope frame;
    Ref<Exception> exception = Caught([] { RaiseArgumentNullException("target"); });
    ASSERT_TRUE(Is<ArgumentNullException>(exception));
    EXPECT_EQ("target", ScriptText(Cast<ArgumentNullException>(exception)->GetParamName()));
    EXPECT_EQ("Value cannot be null.\nParameter name: target", ScriptText(exception->GetMessage()));
    EXPECT_EQ(static_cast<int32_t>(0x80004003u), exception->GetHResult());
}

TEST_F(ScriptExceptionTest, AnExceptionTwoInvocationsDeepListsBothFramesWithFileAndLine)
{
    ScriptFrameScope frame;
    RegisterInvocationTestClasses();
    Ref<TraceTarget> target = New<TraceTarget>();
    ScriptObject* outerException = nullptr;
    // Outer hands the caught exception back as its result, so the invocation itself must end
    // without one.
    ScriptObject* result = ScriptRuntime::InvokeMethod(FindTestMethod<TraceTarget>("Outer"), target.GetObject(), nullptr, &outerException);
    ASSERT_EQ(nullptr, outerException);
    Ref<Exception> exception = Cast<Exception>(Ref<ScriptObject>::FromObject(result));
    ASSERT_FALSE(exception.IsNull());

    Ref<StackTrace> trace = New<StackTrace>(exception);
    ASSERT_EQ(2, trace->GetFrameCount());
    const struct
    {
        const char* method;
        // Inner is where the raise happens, so RecordStackFrames stores the raise's line, one
        // below the mark. Outer only called it, and its entry keeps the line of its own mark.
        int line;
    } expected[] = {{"Inner", TraceTarget::kInnerMarkLine + 1}, {"Outer", TraceTarget::kOuterMarkLine}};
    for (int32_t i = 0; i < 2; ++i)
    {
        ASSERT_NE(nullptr, trace->GetMethod(i));
        EXPECT_STREQ(expected[i].method, trace->GetMethod(i)->name);
        EXPECT_EQ(TraceTarget::StaticClass(), trace->GetMethod(i)->declaringClass);
        EXPECT_NE(std::string::npos, ScriptText(trace->GetFileName(i)).find("InvocationTestClasses.h")) << i;
        EXPECT_EQ(expected[i].line, trace->GetFileLineNumber(i)) << i;
        EXPECT_NE(std::string::npos, ScriptText(trace->GetFunctionName(i)).find(expected[i].method)) << i;
    }
    // With two frames the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_TRUE(Raises<IndexOutOfRangeException>([&] { trace->GetFileLineNumber(2); }));
}

TEST_F(ScriptExceptionTest, CurrentStackTraceSkipsFramesAndEndsWithTheShadowStack)
{
    ScriptFrameScope frame;
    // The ScriptFrameScope above puts nothing on the shadow stack, so there is no frame to copy
    // yet.
    EXPECT_EQ(0, New<StackTrace>(0)->GetFrameCount());
    TARVO_SCRIPT_FRAME();
    Ref<StackTrace> here = New<StackTrace>(0);
    ASSERT_EQ(1, here->GetFrameCount());
    // No invocation led here, so the mark pushed a frame of its own, with a null method.
    EXPECT_EQ(nullptr, here->GetMethod(0));
    // The frame holds the line of TARVO_SCRIPT_FRAME(), four lines up, not the line that created
    // the trace. Adding a line in between changes the offset.
    EXPECT_EQ(__LINE__ - 4, here->GetFileLineNumber(0));
    EXPECT_EQ(0, New<StackTrace>(1)->GetFrameCount());
}

TEST_F(ScriptExceptionTest, ARaiseOutsideMarkedFramesRecordsItsThrowSite)
{
    ScriptFrameScope frame;
    // The raise must stay on the very next line: its default source_location argument captures the
    // place of the call.
    const int line = __LINE__ + 1;
    Ref<Exception> exception = Caught([] { RaiseArgumentNullException("x"); });
    Ref<StackTrace> trace = New<StackTrace>(exception);
    // The shadow stack is empty, so the one entry is the leading one that RecordStackFrames fills
    // with the throw site.
    ASSERT_EQ(1, trace->GetFrameCount());
    EXPECT_EQ(line, trace->GetFileLineNumber(0));
    EXPECT_NE(std::string::npos, ScriptText(trace->GetFileName(0)).find("ScriptExceptionTests.cpp"));
    EXPECT_EQ(0, New<StackTrace>(New<Exception>())->GetFrameCount()) << "never raised";
}
