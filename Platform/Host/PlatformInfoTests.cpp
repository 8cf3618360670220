/*
 * Checks the device answers in two ways: the functions that take arguments are run through tables
 * of inputs and expected results, and the functions without arguments are checked against what the
 * host running the tests must report. The second kind holds only on a machine whose model is
 * outside the known device families.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/PlatformInfo.h"

namespace
{
TEST(PlatformInfo, ModelCodesFollowTheTableInOrder)
{
    // The pairs sit on both sides of each boundary: "iPad2,4" and "iPad2,5" split at variant 4,
    // and "iPad4,3", "iPad4,4" and "iPad4,7" cover all three ranges. "iPad5,0" and "iPad6,9" are
    // unlisted variants that must reach the general tablet code.
    const struct
    {
        const char* model;
        int32_t code;
    } cases[] = {
        { "iPhone2,1", 3 }, { "iPhone2,10", 10001 }, { "iPhone5,2", 13 }, { "iPhone5,3", 17 }, { "iPhone7,1", 22 },
        { "iPhone7,2", 21 }, { "iPhone7,3", 10001 }, { "iPhone9,3", 31 }, { "iPhone10,6", 39 }, { "iPod4,1", 9 },
        { "iPod4,2", 10003 }, { "iPod7,1", 33 }, { "iPad2,4", 10 }, { "iPad2,5", 15 }, { "iPad4,3", 19 }, { "iPad4,4", 20 },
        { "iPad4,7", 23 }, { "iPad5,0", 10002 }, { "iPad5,2", 28 }, { "iPad5,3", 24 }, { "iPad6,8", 27 }, { "iPad6,9", 10002 },
        { "iPad7,4", 36 }, { "x86_64", 0 }, { "", 0 }, { nullptr, 0 },
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.code, DeviceGenerationOfModel(test.model)) << (test.model != nullptr ? test.model : "null");
    // This host is no device of a known family.
    EXPECT_EQ(0, GetDeviceGeneration());
    EXPECT_EQ(0.0f, GetScreenDPI());
    EXPECT_FALSE(IsStylusCapable());
    EXPECT_FALSE(IsPhoneModel());
}

TEST(PlatformInfo, DensityPerCode)
{
    // Codes 0, 1 and 40 have no case in the switch and must give 0.
    const struct
    {
        int32_t code;
        float dpi;
    } cases[] = { { 3, 163 }, { 15, 163 }, { 10, 132 }, { 12, 264 }, { 10002, 264 }, { 22, 401 }, { 38, 401 }, { 39, 458 },
        { 8, 326 }, { 21, 326 }, { 10001, 326 }, { 10003, 326 }, { 0, 0 }, { 1, 0 }, { 40, 0 } };
    for (const auto& test : cases)
        EXPECT_EQ(test.dpi, ScreenDPIOfGeneration(test.code)) << test.code;
}

TEST(PlatformInfo, LanguagesFromTheEnvironment)
{
    // The first three calls cover precedence: LANG is used when alone, LC_ALL beats the others,
    // and an empty LC_ALL gives way to LC_MESSAGES.
    EXPECT_EQ("zh-Hant-HK", std::string(PreferredLanguageFromEnvironment(nullptr, nullptr, "zh_Hant_HK").c_str()));
    EXPECT_EQ("pt-BR.UTF-8", std::string(PreferredLanguageFromEnvironment("pt_BR.UTF-8", "de_DE", "fr_FR").c_str()));
    EXPECT_EQ("de-DE", std::string(PreferredLanguageFromEnvironment("", "de_DE", "fr_FR").c_str()));
    EXPECT_EQ("", std::string(PreferredLanguageFromEnvironment(nullptr, nullptr, "C").c_str()));
    EXPECT_EQ("", std::string(PreferredLanguageFromEnvironment(nullptr, "POSIX", nullptr).c_str()));
    EXPECT_EQ("", std::string(PreferredLanguageFromEnvironment(nullptr, nullptr, nullptr).c_str()));

    // "zh-CN" matches no long prefix and falls back to plain "zh", 6, while "zh-Hant-HK" must stop
    // at 41.
    const struct
    {
        const char* language;
        int32_t code;
    } cases[] = { { "zh-Hant-HK", 41 }, { "zh-Hans", 40 }, { "zh-TW", 41 }, { "zh-CN", 6 }, { "pt-BR", 28 }, { "fil", 13 },
        { "iw", 17 }, { "sr-Latn", 31 }, { "xx", 42 }, { "", 42 }, { nullptr, 42 } };
    for (const auto& test : cases)
        EXPECT_EQ(test.code, SystemLanguageOfName(test.language)) << (test.language != nullptr ? test.language : "null");
}

TEST(PlatformInfo, CJKFontOrderByLanguage)
{
    // Checking the first and last names is enough to tell the three orders apart.
    EXPECT_STREQ("Apple SD Gothic Neo", CJKFontOrderFor("ko-KR")[0]);
    EXPECT_STREQ("Heiti SC", CJKFontOrderFor("ko-KR")[3]);
    EXPECT_STREQ("Heiti TC", CJKFontOrderFor("zh-Hans")[0]);
    EXPECT_STREQ("Apple SD Gothic Neo", CJKFontOrderFor("zh-Hans")[3]);
    EXPECT_STREQ("Hiragino Kaku Gothic ProN", CJKFontOrderFor("ja")[0]);
    EXPECT_STREQ("Hiragino Kaku Gothic ProN", CJKFontOrderFor(nullptr)[0]);
}

TEST(PlatformInfo, HostAnswers)
{
    // The host version must lie from 9.0 up to but not including 10.10; the second check shows
    // that an equal version passes.
    EXPECT_TRUE(IsOSVersionAtLeast("9.0"));
    EXPECT_TRUE(IsOSVersionAtLeast(kHostSystemVersion));
    EXPECT_FALSE(IsOSVersionAtLeast("10.10"));
    EXPECT_EQ(std::string(GetDeviceSystemName()) + " " + kHostSystemVersion, GetOperatingSystem().c_str());
    EXPECT_FALSE(GetProcessorType().empty());
    EXPECT_EQ(nullptr, GetAdvertisingIdentifier());
    AdvertisingInfo info;
    // Set to the opposite of the expected answer, so the check fails if the call leaves the field
    // alone.
    info.trackingEnabled = true;
    GetAdvertisingInfo(info);
    EXPECT_FALSE(info.trackingEnabled);
    EXPECT_TRUE(info.advertisingIdentifier.empty());
    EXPECT_EQ(nullptr, GetLaunchStoryboardName());
    // Boot-time seconds: positive and not running backwards.
    const double first = GetSystemUptime();
    EXPECT_GT(first, 0.0);
    // Equality is allowed, since two quick readings may return the same time.
    EXPECT_GE(GetSystemUptime(), first);
}
}
