/*
 * Builds the fallback font list on first use by joining the language-ordered names to a fixed
 * tail. The order is settled by that first call; a later change of language does not reorder it.
 */
#include "Platform/Host/FallbackFontNames.h"

#include "Platform/Host/PlatformInfo.h"

namespace
{
    const int kCJKFontCount = 4;
    const char* const kScriptFallbackFonts[] = { ".Sukhumvit Set UI", "AppleGothic", "Noto Sans Yi", "Helvetica", "Helvetica Neue",
        "Arial Hebrew", "Kohinoor Devanagari", "Kohinoor Bangla", "Kohinoor Telugu", "Lao Sangam MN", "Geeza Pro", "Kailasa",
        ".PhoneFallback", ".LastResort" };
    // 4 plus the 14 names above gives 18; a name added to the array is counted automatically.
    const int kFallbackFontCount = kCJKFontCount + int(sizeof(kScriptFallbackFonts) / sizeof(kScriptFallbackFonts[0]));

    struct FallbackFontList
    {
        // One slot more than the names, for the null that ends the list.
        const char* names[kFallbackFontCount + 1];

        FallbackFontList()
        {
            // Must supply at least kCJKFontCount names, since the loop reads that many without
            // looking for an end.
            const char* const* cjk = GetCJKFontOrder();
            for (int i = 0; i < kCJKFontCount; ++i)
                names[i] = cjk[i];
            for (int i = kCJKFontCount; i < kFallbackFontCount; ++i)
                names[i] = kScriptFallbackFonts[i - kCJKFontCount];
            names[kFallbackFontCount] = nullptr;
        }
    };
}

const char* const* GetPlatformFallbackFontNames()
{
    static const FallbackFontList s_List;
    return s_List.names;
}
