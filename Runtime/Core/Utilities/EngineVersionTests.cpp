#include <climits>
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Tests/Support/LogSink.h"

namespace
{
std::string Fields(const EngineVersion& v)
{
    return std::to_string(v.m_Major) + "," + std::to_string(v.m_Minor) + "," + std::to_string(v.m_Revision) + ","
        + std::to_string(v.m_ReleaseType) + "," + std::to_string(v.m_ReleaseNumber);
}
}

TEST(EngineVersion, ParsesFieldsAndStopsWhereTheVersionEnds)
{
    const struct { const char* text; const char* fields; size_t consumed; } cases[] = {
        { "3.4.1f2", "3,4,1,2,2", 7 },
        { "2017.1.0b3", "2017,1,0,1,3", 10 },
        { "3.4", "3,4,0,2,0", 3 },
        { "3.4.1x7", "3,4,1,4,0", 5 }, // stops on the "x"
        { "3.4.1F2", "3,4,1,2,2", 7 },
        { "5.0.0a1", "5,0,0,0,1", 7 },
        { "1.2.3p4 rest", "1,2,3,3,4", 7 },
        { "", "0,0,0,2,0", 0 },
        { "123456789012345678901234567890.1", "2147483647,1,0,2,0", 32 }, // clamps
        { "7.2147483648.0f99999999999", "7,2147483647,0,2,2147483647", 26 },
    };
    for (const auto& c : cases)
    {
        EngineVersion version;
        const char* end = version.Parse(c.text);
        ASSERT_NE(nullptr, end) << c.text;
        EXPECT_EQ(c.consumed, static_cast<size_t>(end - c.text)) << c.text;
        EXPECT_EQ(c.fields, Fields(version)) << c.text;
    }
}

TEST(EngineVersion, ReportsWhatWasExpected)
{
    const struct { const char* text; const char* message; } cases[] = {
        { "3,4", "Invalid version provided - separator (.) or end of string expected, got ," },
        { "3.4.1q1", "Invalid version provided - release type(a|b|f|p|x) or end of string expected, got q" },
        { "r3", "Invalid version provided - number digit(0 - 9) or end of string expected, got r" },
        { "3.4.1f-", "Invalid version provided - number digit(0 - 9) or end of string expected, got -" },
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        EngineVersion version;
        EXPECT_EQ(nullptr, version.Parse(c.text)) << c.text;
        log.ExpectMessage(c.message, kLogTypeError);
    }
}

TEST(EngineVersion, OrdersFieldByField)
{
    const EngineVersion base(3, 4, 1, 2, 2);
    EXPECT_TRUE(base < EngineVersion(3, 4, 1, 3, 0));
    EXPECT_FALSE(EngineVersion(3, 4, 1, 3, 0) < base);
    EXPECT_FALSE(base < base);
    EXPECT_TRUE(EngineVersion("3.4.1f2") < EngineVersion("3.10"));
    EXPECT_TRUE(EngineVersion("5.0.0a1") < EngineVersion("5.0.0b1"));
}

TEST(EngineVersion, TheEnginesOwnVersionParsesAndIsNotOlderThanTheOldestReadable)
{
    LogCapture log;
    EngineVersion parsed;
    const char* end = parsed.Parse(kEngineVersionString);
    ASSERT_NE(nullptr, end);
    EXPECT_EQ('\0', *end);
    EXPECT_FALSE(GetEngineVersion() < EngineVersion("5.0.0a1"));
    EXPECT_EQ(Fields(parsed), Fields(GetEngineVersion()));
}
