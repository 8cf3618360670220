/*
 * Checks the bridge functions against fixed values and against the host functions they forward to,
 * and takes one dictionary from creation to release.
 */
#include <gtest/gtest.h>
#include "Classes/Engine/PlatformBridges.h"
#include "Platform/Host/DeviceDescription.h"
#include "Runtime/Player/Input/KeyNames.h"

namespace
{
TEST(PlatformBridges, KeyNamesAndFixedAnswers)
{
    EXPECT_EQ(0, TarvoStringToKey(""));
    EXPECT_EQ(0, TarvoStringToKey(nullptr));
    EXPECT_EQ(0, TarvoStringToKey("no such key"));
    // Compares with the lookup itself, so the test does not depend on the key's number; the next
    // check rules out that both sides merely agree on 0.
    EXPECT_EQ(StringToKey(core::string("space")), TarvoStringToKey("space"));
    EXPECT_NE(0, TarvoStringToKey("space"));

    EXPECT_TRUE(TarvoIsDisplayActive(0));
    EXPECT_FALSE(TarvoIsDisplayActive(1));
    EXPECT_FALSE(TarvoIsDisplayActive(-1));
    EXPECT_EQ(0, TarvoGetMainGyroIndex());
    EXPECT_EQ(1, TarvoPlatformFlag());
    EXPECT_STREQ(GetDeviceModel(), TarvoDeviceModel());
    EXPECT_STREQ(GetDeviceSystemVersion(), TarvoSystemVersion());
    EXPECT_EQ(nullptr, TarvoGetLaunchScreenStoryboardName());
}

TEST(PlatformBridges, ASecondValueForAKeyReplacesTheFirst)
{
    TarvoStringDictionary* headers = TarvoCreateMutableDictionary(4);
    // Stops the test on null, because the lines below dereference the pointer.
    ASSERT_NE(nullptr, headers);
    TarvoSetDictionaryEntry(*headers, core::string("Accept"), core::string("text/plain"));
    // Three sets but two distinct keys, hence the size of 2 below.
    TarvoSetDictionaryEntry(*headers, core::string("Accept"), core::string("*/*"));
    TarvoSetDictionaryEntry(*headers, core::string("X-Other"), core::string("1"));
    EXPECT_EQ(2u, headers->size());
    EXPECT_STREQ("*/*", (*headers)[core::string("Accept")].c_str());
    TarvoReleaseDictionary(headers);
}
}
