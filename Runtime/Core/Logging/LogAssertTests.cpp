/*
 * Drives the log path from its entry points and checks both of its ends: the log-message callbacks
 * through LogCapture and the console through ConsoleCapture. The cases cover classification by
 * mode bits, the exact console text, the choice of stack trace, the guard against nested logging
 * and the main-thread flag. The stack-trace table and the provider are process-wide, so the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/StackTrace.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Every test starts from the initial stack-trace table and leaves it so.
class LogMessageTest : public testing::Test
{
protected:
    void SetUp() override { RestoreInitialTable(); }
    void TearDown() override
    {
        RestoreInitialTable();
        SetStackTraceProvider(nullptr);
    }

    // The order matters: setting the whole table last would overwrite the separate entry for log
    // lines.
    static void RestoreInitialTable()
    {
        SetAllStackTraceLogTypes(kStackTraceLogScriptOnly);
        SetStackTraceLogType(kLogTypeLog, kStackTraceLogNone);
    }
};

struct ModeCase
{
    int32_t mode;
    LogType logType;
    int consoleCategory;
};

TEST_F(LogMessageTest, ModeDecidesLogTypeAndPrinterSeparately)
{
    // Two independent mask chains are checked here. Mode 0x804 meets the error mask through 0x800
    // but the console's log mask through 0x4. Mode 0x1000 is in the warning mask of the log type
    // and in none of the console masks, so it falls through to the error category.
    const ModeCase cases[] = {
        { 0x20000, kLogTypeException, kConsoleCategoryError },
        { 0x1, kLogTypeError, kConsoleCategoryError },
        { 0x10, kLogTypeError, kConsoleCategoryError },
        { 0x8011, kLogTypeError, kConsoleCategoryError },
        { 0x2, kLogTypeAssert, kConsoleCategoryAssert },
        { 0x200, kLogTypeWarning, kConsoleCategoryWarning },
        { 0x1000, kLogTypeWarning, kConsoleCategoryError },
        { 0x804, kLogTypeError, kConsoleCategoryLog },
        { 0x4, kLogTypeLog, kConsoleCategoryLog },
        { 0x400, kLogTypeLog, kConsoleCategoryLog },
    };
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode 0x" << std::hex << c.mode);
        LogCapture log(LogCapture::kAllowErrors);
        ConsoleCapture console;
        // The message runs through the whole chain, so one call has to produce exactly one
        // callback and one console line.
        LogMessage("classified", 0, "", 0, c.mode, 0, 0, nullptr);

        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ(c.logType, messages[0].type);
        EXPECT_TRUE(messages[0].isMainThread);
        ASSERT_EQ(1u, console.Lines().size());
        EXPECT_EQ(c.consoleCategory, console.Lines()[0].category);
    }
}

struct ConsoleTextCase
{
    const char* name;
    int32_t mode;
    int32_t errorNum;
    int32_t errorEntry;   // stack-trace setting for errors
    int32_t warningEntry; // stack-trace setting for warnings
    const char* expected;
};

TEST_F(LogMessageTest, ConsoleTextIsExact)
{
    // The entries are 0 for none, 1 for script only and 2 for full. With no provider installed,
    // script only yields an empty trace that is not null, so a line feed is still appended:
    // "text\n", then the format's space, then "\n" before the parenthesis. With entry 0 the short
    // form drops the file, the line and even error number 7, unless the mode has a bit of 0x300,
    // as the warning case does.
    const ConsoleTextCase cases[] = {
        { "log line, initial table", 0x4, 0, 1, 1, "text\n" },
        { "warning forces file and line", 0x200, 0, 1, 0, "text\n \n(Filename: File.cpp Line: 12)\n\n" },
        { "error with empty traces", 0x1, 0, 1, 1, "text\n \n(Filename: File.cpp Line: 12)\n\n" },
        { "error number", 0x1, 5, 1, 1, "text\n \n(Error: 5 Filename: File.cpp Line: 12)\n\n" },
        { "full trace", 0x1, 0, 2, 1, "text\nStacktrace is not supported on this platform. \n(Filename: File.cpp Line: 12)\n\n" },
        { "no trace bit with full", 0x40001, 0, 2, 1, "text\n \n(Filename: File.cpp Line: 12)\n\n" },
        { "error entry none", 0x1, 7, 0, 1, "text\n" },
    };
    for (const ConsoleTextCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetStackTraceLogType(kLogTypeError, c.errorEntry);
        SetStackTraceLogType(kLogTypeWarning, c.warningEntry);
        LogCapture log(LogCapture::kAllowErrors);
        ConsoleCapture console;
        LogMessage("text", c.errorNum, "File.cpp", 12, c.mode, 0, 0, nullptr);
        EXPECT_EQ(c.expected, console.Text());
    }
}

TEST_F(LogMessageTest, FullSettingHandsTheTraceToCallbacksUnlessSuppressed)
{
    // Log lines have no trace in the initial table, so the setting must be raised for the first
    // message to carry one.
    SetAllStackTraceLogTypes(kStackTraceLogFull);
    LogCapture log(LogCapture::kAllowErrors);
    ConsoleCapture console;
    LogMessage("with", 0, "", 0, kLogModeLog, 0, 0, nullptr);
    LogMessage("without", 0, "", 0, kLogModeLog | kLogModeNoStackTrace, 0, 0, nullptr);
    const std::vector<CapturedLogMessage> messages = log.GetMessages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("Stacktrace is not supported on this platform.", messages[0].strippedStackTrace);
    EXPECT_EQ("", messages[1].strippedStackTrace);
}

TEST_F(LogMessageTest, RecordWithoutTraceHasNoLineFeedBeforeFileAndLine)
{
    ConsoleCapture console;
    LogCapture log(LogCapture::kAllowErrors);
    // The null trace adds no line feed, so the text stays on one line and ends with a single "\n".
    // OutputLogMessage enters after the trace step and leaves the null pointers as they are.
    const LogMessageRecord record = { "exception", nullptr, nullptr, 0, "Script.cs", 3, 0x20100, 0, 0, nullptr };
    OutputLogMessage(record);
    EXPECT_EQ("exception (Filename: Script.cs Line: 3)\n", console.Text());
    ASSERT_EQ(1u, log.GetMessages().size());
    EXPECT_EQ(kLogTypeException, log.GetMessages()[0].type);
}

// Counts callback runs, which tells a dropped inner message from one that came back through the
// callbacks.
int s_ReentrantCalls = 0;

void LogFromLogCallback(const char*, const char*, LogType, bool)
{
    ++s_ReentrantCalls;
    // Runs while the outer message is still being written on this thread, so it returns before any
    // callback is invoked. Without that guard this call would recurse without end.
    LogMessage("inner", 0, "", 0, kLogModeLog, 0, 0, nullptr);
}

TEST_F(LogMessageTest, MessageLoggedWhileWritingOneIsDropped)
{
    s_ReentrantCalls = 0;
    GetGlobalCallbacks().logMessage.Register(&LogFromLogCallback);
    {
        LogCapture log;
        ConsoleCapture console;
        LogMessage("outer", 0, "", 0, kLogModeLog, 0, 0, nullptr);
        ASSERT_EQ(1u, log.GetMessages().size());
        EXPECT_EQ("outer", log.GetMessages()[0].message);
        EXPECT_EQ("outer\n", console.Text());
        // One run means that the inner message did not invoke the callbacks again.
        EXPECT_EQ(1, s_ReentrantCalls);

        // The guard is released: the next message goes through again.
        LogMessage("again", 0, "", 0, kLogModeLog, 0, 0, nullptr);
        EXPECT_EQ(2u, log.GetMessages().size());
    }
    GetGlobalCallbacks().logMessage.Unregister(&LogFromLogCallback);
}

TEST_F(LogMessageTest, MessageFromAnotherThreadIsFlaggedNotMain)
{
    LogCapture log;
    std::thread worker([] { LogString("from worker"); });
    // Joining before the main thread logs fixes the order of the two captured messages.
    worker.join();
    LogString("from main");
    const std::vector<CapturedLogMessage> messages = log.GetMessages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("from worker", messages[0].message);
    EXPECT_FALSE(messages[0].isMainThread);
    EXPECT_TRUE(messages[1].isMainThread);
}

// What the provider was given at its latest call. The fileIn and lineIn fields hold the values
// from before the provider replaced them.
struct ProviderCall
{
    int calls;
    std::string message;
    std::string fileIn;
    int32_t lineIn;
    int32_t errorNum;
    int32_t mode;
    int32_t instanceID;
};
ProviderCall s_ProviderCall;

void TestStackTraceProvider(const core::string& message, core::string& strippedStackTrace, core::string& stackTrace,
    int32_t errorNum, core::string& file, int32_t* line, int32_t mode, int32_t instanceID)
{
    // Must come before the assignments below, which overwrite file and line through the caller's
    // references. The old call count is read before the struct is replaced.
    s_ProviderCall = { s_ProviderCall.calls + 1, message.c_str(), file.c_str(), *line, errorNum, mode, instanceID };
    strippedStackTrace = "Script.Method ()";
    stackTrace = "Script.Method () (at Script.cs:42)";
    file = "Script.cs";
    *line = 42;
}

TEST_F(LogMessageTest, ScriptOnlySettingAsksTheProvider)
{
    // The call count outlives a test, so it starts again from zero here.
    s_ProviderCall = {};
    SetStackTraceProvider(&TestStackTraceProvider);
    LogCapture log;
    ConsoleCapture console;
    LogMessage("scripted", 9, "Native.cpp", 7, kLogModeError, 1234, 0, nullptr);

    EXPECT_EQ(1, s_ProviderCall.calls);
    EXPECT_EQ("scripted", s_ProviderCall.message);
    EXPECT_EQ("Native.cpp", s_ProviderCall.fileIn);
    EXPECT_EQ(7, s_ProviderCall.lineIn);
    EXPECT_EQ(9, s_ProviderCall.errorNum);
    EXPECT_EQ(kLogModeError, s_ProviderCall.mode);
    EXPECT_EQ(1234, s_ProviderCall.instanceID);
    // The file and line come from the provider, Script.cs and 42, in place of the Native.cpp and 7
    // that were passed in. The console shows the full trace, while the callbacks get the stripped
    // one.
    EXPECT_EQ("scripted\nScript.Method () (at Script.cs:42) \n(Error: 9 Filename: Script.cs Line: 42)\n\n", console.Text());
    ASSERT_TRUE(log.ExpectMessage("scripted", kLogTypeError));
    EXPECT_EQ("Script.Method ()", log.GetMessages()[0].strippedStackTrace);

    // Not asked for a log line (setting none), nor with the no-trace bit.
    LogMessage("plain", 0, "", 0, kLogModeLog, 0, 0, nullptr);
    // Warnings are still set to script only, so it is the mode bit alone that keeps the provider
    // from being asked.
    LogMessage("untraced", 0, "", 0, kLogModeWarning | kLogModeNoStackTrace, 0, 0, nullptr);
    EXPECT_EQ(1, s_ProviderCall.calls);
}
}
