/*
 * Turns a family name and a wished style into a font file by asking fontconfig for its nearest
 * font, then refusing the answer if the asked name is not among its families. LookupSystemFont
 * builds the request and InfoOfMatch reads the answer. The configuration is loaded by the first
 * lookup that needs it, shared by later ones through s_FontConfig without a lock, and freed by
 * ReleaseSystemFontConfiguration.
 */
#include "Platform/Fonts/SystemFonts.h"

#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>

namespace
{
    FcConfig* s_FontConfig = nullptr;

    FcConfig* LoadConfiguration()
    {
        const char* folders = getenv("TARVO_FONT_DIRS");
        if (folders == nullptr)
            return FcInitLoadConfigAndFonts();
        // An empty configuration (no system folders, no rules) with only
        // the named folders' fonts.
        FcConfig* config = FcConfigCreate();
        if (config == nullptr)
            return nullptr;
        core::string list(folders);
        size_t start = 0;
        // For "/a::/b" (size 6) the parts end at 2, 3 and 6: "/a" is added, the empty part at 3 is
        // skipped, "/b" is added, and start becomes 7, which ends the loop.
        while (start <= list.size())
        {
            size_t end = list.find(":", start);
            if (end == core::string::npos)
                end = list.size();
            if (end > start)
            {
                core::string folder = list.substr(start, end - start);
                FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()));
            }
            start = end + 1;
        }
        return config;
    }

    FcConfig* GetConfiguration()
    {
        // A failed load leaves the pointer null, so the next lookup tries again.
        if (s_FontConfig == nullptr)
            s_FontConfig = LoadConfiguration();
        return s_FontConfig;
    }

    core::string StringProperty(FcPattern* pattern, const char* property, int index = 0)
    {
        FcChar8* value = nullptr;
        if (FcPatternGetString(pattern, property, index, &value) != FcResultMatch || value == nullptr)
            return core::string();
        return core::string(reinterpret_cast<const char*>(value));
    }

    // The match's family that equals the asked one, or empty.
    core::string MatchedFamily(FcPattern* match, const char* family)
    {
        FcChar8* value = nullptr;
        // A font can carry several family names, for instance one per language, so each index is
        // tried until fontconfig has no more.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        {
            if (value != nullptr && FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family)) == 0)
                return core::string(reinterpret_cast<const char*>(value));
        }
        return core::string();
    }

    SystemFontInfo InfoOfMatch(FcPattern* match, const char* family)
    {
        SystemFontInfo info;
        info.familyName = MatchedFamily(match, family);
        if (info.familyName.empty())
            return info;
        info.path = StringProperty(match, FC_FILE);
        // Returns a fresh value because info already holds a family name, and a refusal must leave
        // every field empty.
        if (info.path.empty())
            return SystemFontInfo();
        info.fontName = StringProperty(match, FC_FULLNAME);
        info.styleName = StringProperty(match, FC_STYLE);
        // fontconfig leaves the variable untouched when the property is absent, so a font without
        // a weight or slant counts as regular and upright.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Demibold counts as bold and medium does not; below, oblique counts as italic too.
        info.bold = weight >= FC_WEIGHT_DEMIBOLD;
        info.italic = slant != FC_SLANT_ROMAN;
        return info;
    }
}

SystemFontInfo LookupSystemFont(const char* family, bool bold, bool italic)
{
    if (family == nullptr || family[0] == '\0')
        return SystemFontInfo();
    int characters = 0;
    int characterWidth = 0;
    if (FcUtf8Len(reinterpret_cast<const FcChar8*>(family), int(strlen(family)), &characters, &characterWidth) == FcFalse)
        return SystemFontInfo();
    FcConfig* config = GetConfiguration();
    if (config == nullptr)
        return SystemFontInfo();
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return SystemFontInfo();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // fontconfig expects both substitutions, in this order, before FcFontMatch.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return SystemFontInfo();
    // The strings are copied out here because fontconfig's belong to the match, which is destroyed
    // next.
    SystemFontInfo info = InfoOfMatch(match, family);
    FcPatternDestroy(match);
    return info;
}

void ReleaseSystemFontConfiguration()
{
    if (s_FontConfig != nullptr)
        FcConfigDestroy(s_FontConfig);
    // Without the null, the next lookup would use the destroyed configuration.
    s_FontConfig = nullptr;
}
