/*
 * Checks that a repeat is suppressed only when text, mode and instance id all match. The set must
 * already have been created by the start-up callbacks, since without it the repeats would log as
 * well.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
struct OnceCase
{
    const char* message;
    int32_t mode;
    int32_t instanceID;
    bool logs;
};

TEST(LogMessageOnce, SuppressesOnlyTheSameTripleUntilCleared)
{
    // The rows run in order and build on each other: a false row repeats the triple of an earlier
    // one.
    const OnceCase cases[] = {
        { "once", kLogModeLog, 0, true },
        { "once", kLogModeLog, 0, false },
        { "once", kLogModeWarning, 0, true },
        { "once", kLogModeLog, 7, true },
        { "Once", kLogModeLog, 0, true },
        { "once", kLogModeWarning, 0, false },
        { "once", kLogModeLog, 7, false },
    };
    ClearLogMessageOnceSet();
    ConsoleCapture console;
    // The second pass expects the same results, which holds only if clearing emptied the set.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const OnceCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "pass " << pass << ": " << c.message << " mode " << c.mode << " id " << c.instanceID);
            LogCapture log;
            LogMessageOnce(core::string(c.message), c.mode, c.instanceID);
            EXPECT_EQ(c.logs ? 1u : 0u, log.GetMessages().size());
        }
        // A completed scene load forgets what was logged.
        ClearLogMessageOnceSet();
    }
}
}
