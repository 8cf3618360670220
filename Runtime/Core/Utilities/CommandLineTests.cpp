#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Logging/StackTrace.h"
#include "Runtime/Core/Utilities/CommandLine.h"

namespace
{
// The command line is stored, not copied: each test keeps its arguments alive
// and leaves an empty command line and the initial stack-trace table behind.
class CommandLineTest : public testing::Test
{
protected:
    void Setup(std::vector<const char*> arguments)
    {
        m_Arguments = arguments;
        m_Arguments.insert(m_Arguments.begin(), "player");
        SetupCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }

    void SetUp() override { SetInitialTable(); }
    void TearDown() override
    {
        SetupCommandLine(0, nullptr);
        SetInitialTable();
    }

    static void SetInitialTable()
    {
        SetAllStackTraceLogTypes(kStackTraceLogScriptOnly);
        SetStackTraceLogType(kLogTypeLog, kStackTraceLogNone);
    }

    static std::vector<std::string> Values(const char* name)
    {
        std::vector<std::string> values;
        for (const core::string& value : GetValuesForArgument(name))
            values.push_back(value.c_str());
        return values;
    }

    static std::vector<int32_t> Table()
    {
        std::vector<int32_t> table;
        for (int32_t i = 0; i < kStackTraceLogTypeEntryCount; ++i)
            table.push_back(GetStackTraceLogType(i));
        return table;
    }

    std::vector<const char*> m_Arguments;
};

struct RunModeCase
{
    const char* argument;
    bool batchMode;
    bool interactive;
};

TEST_F(CommandLineTest, RunModeOptions)
{
    const RunModeCase cases[] = {
        { "-BATCHMODE", true, false },
        { "-batchmode", true, false },
        { "--batchmode", false, true },
        { "batchmode", false, true },
        { "-runTests", false, false },
        { "-runEditorTests", false, false },
        { "-automated", false, false },
        { "-other", false, true },
    };
    for (const RunModeCase& c : cases)
    {
        SCOPED_TRACE(c.argument);
        Setup({ c.argument });
        EXPECT_EQ(c.batchMode, IsBatchMode());
        EXPECT_EQ(c.interactive, IsRunningInteractively());
    }
    Setup({});
    SetBatchMode(true);
    EXPECT_TRUE(IsBatchMode());
    EXPECT_FALSE(IsRunningInteractively());
}

struct StackTraceOptionCase
{
    const char* value;
    std::vector<int32_t> table;
};

TEST_F(CommandLineTest, StackTraceLogTypeValueComparesExactly)
{
    const std::vector<int32_t> initial = { 1, 1, 1, 0, 1, 1 };
    const StackTraceOptionCase cases[] = {
        { "none", initial },
        { "full", initial },
        { "Full", { 2, 2, 2, 2, 2, 2 } },
        { "ScriptOnly", { 1, 1, 1, 1, 1, 1 } },
        { "None", { 0, 0, 0, 0, 0, 0 } },
    };
    for (const StackTraceOptionCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        SetInitialTable();
        Setup({ "-STACKTRACELOGTYPE", c.value });
        EXPECT_EQ(c.table, Table());
    }
    SetInitialTable();
    Setup({ "-stackTraceLogType" });
    EXPECT_EQ(initial, Table());
}

TEST_F(CommandLineTest, ValuesFollowTheFirstOccurrenceUpToTheNextOption)
{
    Setup({ "-foo", "a", "-", "b", "-bar", "c", "-Foo", "d", "-last" });
    EXPECT_EQ((std::vector<std::string>{ "a", "-", "b" }), Values("foo"));
    EXPECT_EQ((std::vector<std::string>{ "c" }), Values("BAR"));
    EXPECT_EQ(std::vector<std::string>{}, Values("last"));
    EXPECT_EQ(std::vector<std::string>{}, Values("absent"));

    EXPECT_STREQ("a", GetFirstValueForArgument("FOO").c_str());
    EXPECT_TRUE(GetFirstValueForArgument("last").empty());
    EXPECT_TRUE(GetFirstValueForArgument("absent").empty());

    EXPECT_TRUE(HasCommandLineArgument("last"));
    EXPECT_TRUE(HasCommandLineArgument("FOO"));
    EXPECT_FALSE(HasCommandLineArgument("a"));
    EXPECT_FALSE(HasCommandLineArgument("absent"));
}

TEST_F(CommandLineTest, LoneDashCanBeTheFirstValue)
{
    Setup({ "-debugallocator", "-", "x" });
    EXPECT_STREQ("-", GetFirstValueForArgument("debugallocator").c_str());
}
}
