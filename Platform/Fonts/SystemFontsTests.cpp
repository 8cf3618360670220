/*
 * Runs one table of lookups against the test fonts, covering the four styles, a family without the
 * wished style, and three kinds of name that must be refused.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/Fonts/FontsTestSupport.h"

TEST(SystemFonts, LookupFindsTheStyledFileOfAnInstalledFamilyAndRefusesOthers)
{
    // Must outlive the loop, since the expected paths are built from its folder.
    ScopedTestFontFolder fonts;
    struct Case
    {
        const char* family;
        bool bold;
        bool italic;
        const char* file;   // null: no match
        // The style of the font found, which can differ from the one asked: the DejaVu row asks
        // for italic and expects an upright font.
        bool matchedBold;
        bool matchedItalic;
    };
    const Case cases[] = {
        { "Liberation Sans", false, false, "LiberationSans-Regular.ttf", false, false },
        { "Liberation Sans", true, false, "LiberationSans-Bold.ttf", true, false },
        { "liberation sans", false, true, "LiberationSans-Italic.ttf", false, true },
        { "Liberation Sans", true, true, "LiberationSans-BoldItalic.ttf", true, true },
        // No italic DejaVu here: the nearest of the family, upright.
        { "DejaVu Sans", false, true, "DejaVuSans.ttf", false, false },
        // The matcher's nearest font is of another family: refused.
        { "Arial", false, false, nullptr, false, false },
        { "", false, false, nullptr, false, false },
        { "Liberation\xff Sans", false, false, nullptr, false, false },
    };
    for (const Case& c : cases)
    {
        // Names the failing row, as the rows share the same expectations.
        SCOPED_TRACE(c.family);
        const SystemFontInfo info = LookupSystemFont(c.family, c.bold, c.italic);
        if (c.file == nullptr)
        {
            EXPECT_TRUE(info.path.empty());
            EXPECT_TRUE(info.familyName.empty());
            EXPECT_FALSE(info.bold || info.italic);
            // The checks below would append the null file name to a string.
            continue;
        }
        EXPECT_EQ(fonts.GetFolder() + "/" + c.file, std::string(info.path.c_str()));
        EXPECT_EQ(c.matchedBold, info.bold);
        EXPECT_EQ(c.matchedItalic, info.italic);
        EXPECT_FALSE(info.styleName.empty());
        EXPECT_FALSE(info.fontName.empty());
    }
    // The lower-case request comes back in the font's own spelling, because the name is taken from
    // the match.
    EXPECT_STREQ("Liberation Sans", LookupSystemFont("liberation sans", false, false).familyName.c_str());
}
