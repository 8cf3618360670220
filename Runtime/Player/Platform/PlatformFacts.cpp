/*
 * Answers platform questions with constants and turns a language number into its code through a
 * bounds-checked table.
 */
#include "Runtime/Player/Platform/PlatformFacts.h"

namespace
{
    // The position is the language number, so a code inserted midway would renumber those after
    // it.
    const char* const kLanguageCodes[] = {
        "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl",
        "en", "et", "fo", "fi", "fr", "de", "el", "he", "hu", "is",
        "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",
        "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi",
    };
    const int32_t kLanguageCount = int32_t(sizeof(kLanguageCodes) / sizeof(kLanguageCodes[0]));
}

int32_t GetRuntimePlatform()
{
    return 8;
}

int32_t GetOperatingSystemFamily()
{
    return 0;
}

core::string GetSystemLanguageCode(int32_t language)
{
    // Tested before indexing: -1 or 40 would read outside the 40 entries.
    if (language < 0 || language >= kLanguageCount)
        return core::string(kMemString);
    return core::string(kLanguageCodes[language], kMemString);
}

bool SupportsCapabilityA()
{
    return true;
}

bool SupportsCapabilityB()
{
    return true;
}
