/*
 * Answers questions about the device from its model text, the locale variables of the environment,
 * the host name and the boot clock. Model text becomes a generation code, and density and stylus
 * support are chosen by such codes; language text becomes a platform number and a font order. The
 * functions that take arguments keep no state, while several that take none hold their first
 * answer in a local static, so later changes to the environment go unseen.
 */
#include "Platform/Host/PlatformInfo.h"
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <unistd.h>
#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/DeviceInfo.h"

namespace
{
    bool StartsWith(const char* text, const char* prefix)
    {
        return strncmp(text, prefix, strlen(prefix)) == 0;
    }

    // The number after the prefix (which ends in a comma).
    long Variant(const char* model, const char* prefix)
    {
        // The caller must have matched the prefix already, since its length is skipped unchecked.
        // The whole number is read, so "iPad6,11" gives 11 and not 1; text without digits gives 0.
        return strtol(model + strlen(prefix), nullptr, 10);
    }

    struct PrefixCode
    {
        const char* prefix;
        int32_t code;
    };

    // An entry ending in a comma covers its whole family, while one with a variant covers only
    // that variant's text. "iPhone7,3" therefore matches nothing here and ends at the general
    // phone code.
    const PrefixCode kPlainPrefixes[] = {
        { "iPhone3,", 8 }, { "iPhone4,", 11 }, { "iPhone6,", 18 }, { "iPhone7,2", 21 }, { "iPhone7,1", 22 },
        { "iPhone8,1", 25 }, { "iPhone8,2", 26 }, { "iPhone8,4", 29 }, { "iPhone9,1", 31 }, { "iPhone9,3", 31 },
        { "iPhone9,2", 32 }, { "iPhone9,4", 32 }, { "iPhone10,1", 37 }, { "iPhone10,4", 37 }, { "iPhone10,2", 38 },
        { "iPhone10,5", 38 }, { "iPhone10,3", 39 }, { "iPhone10,6", 39 }, { "iPod5,", 14 }, { "iPod7,", 33 },
    };

    // Codes of the tablet families whose variant decides; 0 for a variant
    // the family does not list.
    int32_t TabletCode(const char* model)
    {
        // This family and the next two give every variant a code; the later ones can give 0.
        if (StartsWith(model, "iPad2,"))
            return Variant(model, "iPad2,") > 4 ? 15 : 10;
        if (StartsWith(model, "iPad3,"))
            return Variant(model, "iPad3,") > 3 ? 16 : 12;
        if (StartsWith(model, "iPad4,"))
        {
            const long n = Variant(model, "iPad4,");
            // Up to 3 gives 19, 4 to 6 gives 20, and 7 or more gives 23.
            return n >= 7 ? 23 : n < 4 ? 19 : 20;
        }
        if (StartsWith(model, "iPad5,"))
        {
            const long n = Variant(model, "iPad5,");
            return n == 1 || n == 2 ? 28 : n >= 3 ? 24 : 0;
        }
        if (StartsWith(model, "iPad6,"))
        {
            const long n = Variant(model, "iPad6,");
            // "iPad6,8" gives 27, "iPad6,4" 30 and "iPad6,12" 34; "iPad6,9" gives 0, which the
            // caller turns into 10002.
            return n == 7 || n == 8 ? 27 : n == 3 || n == 4 ? 30 : n == 11 || n == 12 ? 34 : 0;
        }
        if (StartsWith(model, "iPad7,"))
        {
            const long n = Variant(model, "iPad7,");
            return n == 1 || n == 2 ? 35 : n == 3 || n == 4 ? 36 : 0;
        }
        return 0;
    }

    // Each order lists the same four fonts with no terminator, so readers must stop after four.
    const char* const kDefaultCJKOrder[] = { "Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC", "Apple SD Gothic Neo" };
    const char* const kKoreanCJKOrder[] = { "Apple SD Gothic Neo", "Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC" };
    const char* const kChineseCJKOrder[] = { "Heiti TC", "Heiti SC", "Hiragino Kaku Gothic ProN", "Apple SD Gothic Neo" };

    struct LanguageCode
    {
        const char* name;
        int32_t code;
    };

    const LanguageCode kLanguagePrefixes[] = { { "zh-Hans", 40 }, { "zh-Hant", 41 }, { "zh-HK", 41 }, { "zh-TW", 41 } };
    // Keys must be two letters long, because the lookup compares exactly two. Several keys may
    // share one number, as "he" and "iw" do with 17.
    const LanguageCode kLanguages[] = {
        { "af", 0 }, { "ar", 1 }, { "eu", 2 }, { "be", 3 }, { "bg", 4 }, { "ca", 5 }, { "zh", 6 }, { "hr", 31 }, { "cs", 7 },
        { "da", 8 }, { "nl", 9 }, { "en", 10 }, { "et", 11 }, { "fo", 12 }, { "fi", 13 }, { "fr", 14 }, { "de", 15 }, { "el", 16 },
        { "he", 17 }, { "iw", 17 }, { "hu", 18 }, { "is", 19 }, { "id", 20 }, { "in", 20 }, { "it", 21 }, { "ja", 22 }, { "ko", 23 },
        { "lv", 24 }, { "lt", 25 }, { "no", 26 }, { "nb", 26 }, { "pl", 27 }, { "pt", 28 }, { "ro", 29 }, { "ru", 30 }, { "sr", 31 },
        { "sk", 32 }, { "sl", 33 }, { "es", 34 }, { "sv", 35 }, { "th", 36 }, { "tr", 37 }, { "uk", 38 }, { "vi", 39 },
    };
    const int32_t kUnknownLanguage = 42;
}

int32_t DeviceGenerationOfModel(const char* model)
{
    if (model == nullptr)
        return 0;
    // Compared whole, because as a prefix it would also take "iPhone2,10", which belongs to the
    // general phone code.
    if (strcmp(model, "iPhone2,1") == 0)
        return 3;
    if (strcmp(model, "iPod4,1") == 0)
        return 9;
    if (StartsWith(model, "iPhone5,"))
        return Variant(model, "iPhone5,") > 2 ? 17 : 13;
    for (const PrefixCode& entry : kPlainPrefixes)
        if (StartsWith(model, entry.prefix))
            return entry.code;
    // Zero means no listed variant, so the search goes on to the general family codes.
    if (const int32_t tablet = TabletCode(model))
        return tablet;
    // These short prefixes also match the models listed above, so they have to be tested last.
    if (StartsWith(model, "iPhone"))
        return 10001;
    if (StartsWith(model, "iPad"))
        return 10002;
    if (StartsWith(model, "iPod"))
        return 10003;
    return 0;
}

float ScreenDPIOfGeneration(int32_t generation)
{
    // A generation code added to the tables above needs a case here too, or its density is 0.
    switch (generation)
    {
        case 3: case 15:
            return 163.0f;
        case 10:
            return 132.0f;
        case 12: case 16: case 19: case 24: case 27: case 30: case 34: case 35: case 36: case 10002:
            return 264.0f;
        case 22: case 26: case 32: case 38:
            return 401.0f;
        case 39:
            return 458.0f;
        case 8: case 9: case 11: case 13: case 14: case 17: case 18: case 20: case 21: case 23: case 25: case 28: case 29: case 31:
        case 33: case 37: case 10001: case 10003:
            return 326.0f;
        default:
            return 0.0f;
    }
}

bool IsStylusCapable()
{
    const int32_t generation = GetDeviceGeneration();
    // These are the codes TabletCode gives for "iPad6,3", "iPad6,4", "iPad6,7", "iPad6,8" and
    // "iPad7,1" to "iPad7,4"; "iPad6,11" and "iPad6,12", code 34, are left out.
    return generation == 27 || generation == 30 || generation == 35 || generation == 36;
}

const char* GetDeviceName()
{
    static char s_Name[256];
    // The last byte is never offered to gethostname and stays zero from static initialization, so
    // the name is terminated even if it was cut short.
    static const bool s_HasName = [] { return gethostname(s_Name, sizeof(s_Name) - 1) == 0 && s_Name[0] != '\0'; }();
    return s_HasName ? s_Name : nullptr;
}

bool IsOSVersionAtLeast(const char* version)
{
    return CompareVersionsNumerically(GetDeviceSystemVersion(), version) >= 0;
}

bool IsPhoneModel()
{
    static const bool s_IsPhone = StartsWith(GetDeviceModel(), "iPhone");
    return s_IsPhone;
}

core::string GetOperatingSystem()
{
    core::string text(GetDeviceSystemName(), kMemString);
    text += " ";
    text += GetDeviceSystemVersion();
    return text;
}

core::string GetProcessorType()
{
    // The model of a host outside the device families is its architecture.
    const char* machine = GetDeviceModel();
    return core::string(machine[0] != '\0' ? machine : "UNKNOWN", kMemString);
}

int32_t GetProcessorFrequencyMHz()
{
    return 0;
}

core::string PreferredLanguageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang)
{
    const char* chosen = nullptr;
    // An empty variable counts as unset, so the search moves on to the next one.
    for (const char* value : { lcAll, lcMessages, lang })
        if (value != nullptr && value[0] != '\0')
        {
            chosen = value;
            break;
        }
    core::string language(kMemString);
    // The winning variable decides alone: with LC_ALL set to "C" the result is empty even if LANG
    // names a language.
    if (chosen == nullptr || strcmp(chosen, "C") == 0 || strcmp(chosen, "POSIX") == 0)
        return language;
    language = chosen;
    // Only the separator changes; an encoding suffix stays, so "pt_BR.UTF-8" becomes
    // "pt-BR.UTF-8".
    for (size_t i = 0; i < language.size(); ++i)
        if (language[i] == '_')
            language[i] = '-';
    return language;
}

const char* GetFirstPreferredLanguage()
{
    // The static string owns the text, which keeps the returned pointer valid for later callers.
    static const core::string s_Language = PreferredLanguageFromEnvironment(getenv("LC_ALL"), getenv("LC_MESSAGES"), getenv("LANG"));
    return s_Language.empty() ? nullptr : s_Language.c_str();
}

int32_t SystemLanguageOfName(const char* language)
{
    if (language == nullptr)
        return kUnknownLanguage;
    // Must run before the two-letter table, whose "zh" entry would turn "zh-TW" into 6 instead of
    // 41.
    for (const LanguageCode& entry : kLanguagePrefixes)
        if (StartsWith(language, entry.name))
            return entry.code;
    // Only the first two letters count: "pt-BR" gives 28, and "fil" gives 13 through "fi". An
    // empty text matches no entry.
    for (const LanguageCode& entry : kLanguages)
        if (strncmp(language, entry.name, 2) == 0)
            return entry.code;
    return kUnknownLanguage;
}

int32_t GetSystemLanguage()
{
    static const int32_t s_Language = SystemLanguageOfName(GetFirstPreferredLanguage());
    return s_Language;
}

const char* const* CJKFontOrderFor(const char* language)
{
    if (language != nullptr && StartsWith(language, "ko"))
        return kKoreanCJKOrder;
    if (language != nullptr && StartsWith(language, "zh"))
        return kChineseCJKOrder;
    return kDefaultCJKOrder;
}

const char* const* GetCJKFontOrder()
{
    static const char* const* s_Order = CJKFontOrderFor(GetFirstPreferredLanguage());
    return s_Order;
}

const char* GetAdvertisingIdentifier()
{
    return nullptr;
}

bool IsAdvertisingTrackingEnabled()
{
    return false;
}

void GetAdvertisingInfo(AdvertisingInfo& info)
{
    // Both fields are overwritten, so nothing the caller left in the record survives.
    info.advertisingIdentifier.clear();
    info.trackingEnabled = IsAdvertisingTrackingEnabled();
}

const char* GetLaunchStoryboardName()
{
    return nullptr;
}

double GetSystemUptime()
{
    timespec now;
    // On Linux this clock also counts time spent suspended, unlike CLOCK_MONOTONIC.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0.0;
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
