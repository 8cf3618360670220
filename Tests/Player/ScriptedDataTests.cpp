// The builder's scripted data: a class that is not registered, or a
// listener method its class does not have, fails the build with a message
// naming it.
#include <gtest/gtest.h>
#include "Tests/Support/LogSink.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
TEST(ScriptedData, AnUnregisteredClassOrAnUnresolvedListenerFailsTheBuildNamingIt)
{
    const struct
    {
        const char* className;
        ScriptedListener listener;
        const char* error;
    } cases[] = {
        { "PlayerTests.Messenger", { "Only", "PlayerTests.Messenger", "OnDestroy" }, nullptr },
        { "PlayerTests.Missing", { "Only", "PlayerTests.Messenger", "OnDestroy" }, "Sample data: the script class PlayerTests.Missing is not registered." },
        { "PlayerTests.Messenger", { "Only", "PlayerTests.Messenger", "Vanish" },
            "Sample data: the listener method PlayerTests.Messenger.Vanish on Only does not resolve." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.error != nullptr ? c.error : "resolves");
        ScriptedLevel level;
        level.objects = { { "Only", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) } };
        level.behaviours = { { "Only", c.className, true } };
        level.listeners = { c.listener };
        LogCapture log;
        SampleDataFiles files;
        EXPECT_EQ(c.error == nullptr, BuildScriptedDataFiles(level, files));
        if (c.error != nullptr)
        {
            log.ExpectMessage(c.error, kLogTypeError);
        }
        else
        {
            EXPECT_EQ(4u, files.size());
        }
    }
}
}
