/*
 * Checks the version comparison in both directions and the replaceable system version.
 */
#include <gtest/gtest.h>
#include "Platform/Host/DeviceDescription.h"

TEST(DeviceDescription, VersionsCompareNumericallyPerComponent)
{
    // "8" against "8.0" shows that a missing component is not taken as zero, and "08.1" against
    // "8.1" that a leading zero is ignored.
    const struct
    {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        { "10.0", "9.1", 1 }, { "9.1", "10.0", -1 }, { "7.1.2", "7.0", 1 }, { "7.1.2", "8.0", -1 },
        { "8.1", "8.1", 0 }, { "8", "8.0", -1 }, { "10.3", "10.0", 1 }, { "08.1", "8.1", 0 }, { "", "7.0", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CompareVersionsNumerically(c.a, c.b)) << c.a << " against " << c.b;
}

TEST(DeviceDescription, AnswersTheInterfaceLevelUnlessReplaced)
{
    EXPECT_STREQ("10.3", GetDeviceSystemVersion());
    SetDeviceSystemVersion("8.1");
    EXPECT_STREQ("8.1", GetDeviceSystemVersion());
    // The replacement is process-wide, so it is undone here before other tests read the version.
    SetDeviceSystemVersion(nullptr);
    EXPECT_STREQ(kHostSystemVersion, GetDeviceSystemVersion());
    EXPECT_STRNE("", GetDeviceSystemName());
    EXPECT_STRNE("", GetDeviceModel());
}
