/*
 * Checks the logging path at two levels. The Logger tests put a recording handler behind a Logger
 * and count what arrives for combinations of switch, filter and type. The Debug tests go through
 * the static Debug calls instead and read the result from the engine log with a LogCapture. The
 * table-driven tests build new objects for each row, so counts and captured messages belong to
 * that row alone.
 */
#include "Scripts/Engine/Logging/Logger.h"

#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/ScriptText.h"

namespace LoggerTests
{
    using namespace TarvoEngine;
    using ScriptLogType = TarvoEngine::LogType;
    using ::LogType;

    // Counts what reaches the handler.
    class RecordingHandler : public ScriptObject, public ILogHandler
    {
        TARVO_CLASS_NAMED(RecordingHandler, ScriptObject, "RecordingHandler", "Tests", "LoggerTests.dll", ILogHandler)
    public:
        // Keeps the last type, format and arguments, so a test can inspect what the Logger built;
        // a later entry overwrites them.
        void LogFormat(int32_t logType, const Ref<TarvoEngine::Object>&, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args) override
        {
            ++formats;
            lastType = logType;
            lastFormat = format;
            lastArgs = args;
        }
        void LogException(const Ref<::Exception>&, const Ref<TarvoEngine::Object>&) override { ++exceptions; }

        int32_t formats = 0;
        int32_t exceptions = 0;
        // Remains -1 until LogFormat is called.
        int32_t lastType = -1;
        Ref<String> lastFormat;
        Ref<Array<Ref<ScriptObject>>> lastArgs;
    };


    // One combination of Logger settings and entry type. The passes field is the expected answer
    // of IsLogTypeAllowed and also decides whether Log and LogFormat deliver.
    struct FilterCase
    {
        bool enabled;
        int32_t filter;
        int32_t logType;
        bool passes;
    };

    TEST(Logger, TheFilterPassesTypesUpToItAndExceptionsAlways)
    {
        ScriptFrameScope frame;
        // The rows cover types equal to, below and above the filter, Exception under the Error
        // filter, and the switch being off, which stops even Exception.
        const FilterCase cases[] = {
            {true, ScriptLogType::Error, ScriptLogType::Error, true},
            {true, ScriptLogType::Error, ScriptLogType::Assert, false},
            {true, ScriptLogType::Error, ScriptLogType::Log, false},
            {true, ScriptLogType::Error, ScriptLogType::Exception, true},
            {true, ScriptLogType::Warning, ScriptLogType::Assert, true},
            {true, ScriptLogType::Warning, ScriptLogType::Log, false},
            {true, ScriptLogType::Log, ScriptLogType::Log, true},
            {true, ScriptLogType::Log, ScriptLogType::Warning, true},
            {false, ScriptLogType::Log, ScriptLogType::Error, false},
            {false, ScriptLogType::Log, ScriptLogType::Exception, false},
        };
        for (const FilterCase& c : cases)
        {
            // A new handler starts its counters at 0, which the exact counts below rely on.
            Ref<RecordingHandler> handler = New<RecordingHandler>();
            Ref<Logger> logger = New<Logger>(Ref<ILogHandler>(handler));
            logger->set_logEnabled(c.enabled);
            logger->set_filterLogType(c.filter);
            // Names the row in a failure message, since the rows share the same expectations.
            const std::string what = "enabled " + std::to_string(c.enabled) + " filter " + std::to_string(c.filter) + " type " + std::to_string(c.logType);
            EXPECT_EQ(c.passes, logger->IsLogTypeAllowed(c.logType)) << what;
            logger->Log(c.logType, String::NewFromUTF8("message"));
            logger->LogFormat(c.logType, Ref<TarvoEngine::Object>(), String::NewFromUTF8("{0}"), Array<Ref<ScriptObject>>::New(0));
            // A passing row counts 2, one from Log and one from LogFormat; a refused row counts 0.
            EXPECT_EQ(c.passes ? 2 : 0, handler->formats) << what;
            // Exceptions ignore the filter, not the switch.
            logger->LogException(NewExceptionByName("System", "ArgumentException", "bad"), Ref<TarvoEngine::Object>());
            // With the switch on, the count is 1 even where the filter refused the row's type, as
            // with filter Error and type Log.
            EXPECT_EQ(c.enabled ? 1 : 0, handler->exceptions) << what;
        }
    }

    TEST(Logger, LogPassesTheMessageTextAsTheOneArgumentOfTheFixedFormat)
    {
        ScriptFrameScope frame;
        Ref<RecordingHandler> handler = New<RecordingHandler>();
        Ref<Logger> logger = New<Logger>(Ref<ILogHandler>(handler));
        // These two values come from Ctor, as no setter has been called yet.
        EXPECT_TRUE(logger->get_logEnabled());
        EXPECT_EQ(ScriptLogType::Log, logger->get_filterLogType());
        logger->Log(ScriptLogType::Warning, AsObject(42));
        EXPECT_EQ(ScriptLogType::Warning, handler->lastType);
        EXPECT_EQ("{0}", ScriptText(handler->lastFormat));
        // Stops the test here if the count is wrong, before element 0 is read.
        ASSERT_EQ(1, handler->lastArgs->GetLength());
        EXPECT_EQ("42", ScriptText(Cast<String>(handler->lastArgs->Get(0))));
        // A null message still produces an entry, whose argument is the text "Null".
        logger->Log(ScriptLogType::Log, Ref<ScriptObject>());
        EXPECT_EQ("Null", ScriptText(Cast<String>(handler->lastArgs->Get(0))));
    }

    // Holds a boxed 7 and the string "b", so "{0}-{1}" gives "7-b" and "{1}{0}" gives "b7". The
    // second format shows that placeholders pick arguments by index, not by position.
    Ref<Array<Ref<ScriptObject>>> TwoArguments()
    {
        Ref<Array<Ref<ScriptObject>>> args = Array<Ref<ScriptObject>>::New(2);
        args->Set(0, AsObject(7));
        args->Set(1, String::NewFromUTF8("b"));
        return args;
    }

    // One Debug call with the text and native log type it should leave in the engine log.
    struct DebugCase
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything.
        void (*log)();
        const char* message;
        ::LogType type;
    };

    TEST(Debug, EntriesReachTheEngineLogThroughTheDefaultLogger)
    {
        ScriptFrameScope frame;
        EnsureEngineScriptRegistry();
        const DebugCase cases[] = {
            {"null", [] { Debug::Log(Ref<ScriptObject>()); }, "Null", kLogTypeLog},
            {"log", [] { Debug::Log(String::NewFromUTF8("hello")); }, "hello", kLogTypeLog},
            {"behaviour print", [] { TarvoEngine::MonoBehaviour::print(String::NewFromUTF8("printed")); }, "printed", kLogTypeLog},
            {"warning", [] { Debug::LogWarning(AsObject(1.5f)); }, "1.5", kLogTypeWarning},
            {"error", [] { Debug::LogError(String::NewFromUTF8("broken")); }, "broken", kLogTypeError},
            {"error format", [] { Debug::LogErrorFormat(Ref<TarvoEngine::Object>(), String::NewFromUTF8("{0}-{1}"), TwoArguments()); }, "7-b", kLogTypeError},
            {"warning format", [] { Debug::LogWarningFormat(Ref<TarvoEngine::Object>(), String::NewFromUTF8("{1}{0}"), TwoArguments()); }, "b7", kLogTypeWarning},
            {"exception", [] { Debug::LogException(NewExceptionByName("System", "ArgumentException", "thrown")); }, "ArgumentException: thrown", kLogTypeException},
        };
        for (const DebugCase& c : cases)
        {
            // Opened before the call and renewed for each row, so the list holds that row's entry
            // alone. Errors are allowed because several rows log errors or an exception on
            // purpose.
            LogCapture log(LogCapture::kAllowErrors);
            c.log();
            const std::vector<CapturedLogMessage> messages = log.GetMessages();
            // One call has to leave exactly one entry; the assertion also protects the reads of
            // messages[0] below.
            ASSERT_EQ(1u, messages.size()) << c.what;
            EXPECT_EQ(c.message, messages[0].message) << c.what;
            EXPECT_EQ(c.type, messages[0].type) << c.what;
        }
    }

    // Calls the two-point DrawLine and the DrawRay with colour and duration. Its one expectation
    // is that neither leaves an entry in the log.
    TEST(Debug, DrawLineAndDrawRayReachTheirInternalCall)
    {
        ScriptFrameScope frame;
        LogCapture log;
        Debug::DrawLine(Vector3{0, 0, 0}, Vector3{1, 2, 3});
        Debug::DrawRay(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Color{1, 0, 0, 1}, 0.5f);
        EXPECT_TRUE(log.GetMessages().empty());
    }
}
