/*
 * Compares GetMemoryLabelName with fixed names, including both ends of the custom range, 132 and
 * 643, and the first values outside the label range, 644 and -1.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Memory/MemoryLabels.h"

TEST(MemoryLabels, NamesFollowTheLabelTable)
{
    struct Case { int32_t label; const char* name; };
    const Case cases[] = {
        {kMemTempLabels, "TempLabels"}, {kMemTempAlloc, "TempAlloc"}, {kMemDefault, "Default"},
        {kMemNewDelete, "NewDelete"}, {kMemBaseObject, "BaseObject"}, {kMemString, "String"},
        {kMemAssetReference, "AssetReference"}, {132, "Custom"}, {643, "Custom"}, {644, "Invalid"}, {-1, "Invalid"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, GetMemoryLabelName(c.label)) << c.label;
    // Custom labels start right after this value.
    EXPECT_EQ(131, kMemAssetReference);
}
