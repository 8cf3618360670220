/*
 * Tests that entries queued in a pending list and merged in one pass end up in the same layout as
 * direct insertion, and that vector writes append or overwrite as their flag asks. The first test
 * feeds the same entries to two sheets, one through the pending list and MergePending, the other
 * through AddNewProperty, then compares type starts, names and descriptors. A small subclass
 * reaches the protected arrays so that entries of any type can be queued. The second test takes
 * one sheet through pending, merged and colour writes, so its steps depend on the state left by
 * those before.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Shaders/PropertySheets/DynamicPropertySheet.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
typedef ShaderPropertySheet Sheet;

// Appends pending entries the way the render loop does: the value goes into
// the data at once, the name and descriptor wait.
class PendingSheet : public DynamicPropertySheet
{
public:
    void AddPending(Sheet::PropertyType type, int32_t nameID)
    {
        // The offset is the data size before growing, as in AddNewProperty, so both sheets of a
        // case get equal descriptors. After two floats and a texture the data holds 4 + 4 + 32 =
        // 40 bytes: a queued vector gets offset 40 and a float after it 56.
        const uint32_t offset = static_cast<uint32_t>(m_Data.size());
        m_Data.resize_initialized(m_Data.size() + GetElementSize(type), 0);
        m_Pending.push_back(PendingProperty{ type, nameID, offset | (1u << kArraySizeShift) });
    }
};

struct Entry
{
    Sheet::PropertyType type;
    const char* name;
};

// The sheet's layout as (type start..., then one "type:name" per property).
std::vector<std::string> Layout(const Sheet& sheet)
{
    std::vector<std::string> layout;
    // Runs to kTypeCount inclusive, because the last start is the property count. Starts of 0, 3,
    // 4, 4, 5, 5 read as three floats, one vector, no matrix, one texture and no buffer.
    for (int32_t t = 0; t <= Sheet::kTypeCount; ++t)
        layout.push_back(std::to_string(sheet.GetTypeStart(t)));
    for (int32_t t = 0; t < Sheet::kTypeCount; ++t)
    {
        for (int32_t i = sheet.GetTypeStart(t); i < sheet.GetTypeStart(t + 1); ++i)
            layout.push_back(std::to_string(t) + ":" + Varnith::FastPropertyName(sheet.GetNameID(i)).GetName());
    }
    return layout;
}

struct MergeCase
{
    const char* label;
    std::vector<Entry> existing;
    std::vector<Entry> pending;
    std::vector<std::string> expected;
};

TEST(DynamicPropertySheet, MergePendingGivesTheLayoutOfOneByOneInsertion)
{
    // The expected layouts are spelled out, so a mistake shared by both ways of adding would still
    // show.
    const MergeCase cases[] = {
        { "empty list", { { Sheet::kFloat, "f1" }, { Sheet::kTexture, "t1" } }, {},
            { "0", "1", "1", "1", "2", "2", "0:f1", "3:t1" } },
        { "two floats and a texture, then a vector and a float",
            { { Sheet::kFloat, "f1" }, { Sheet::kFloat, "f2" }, { Sheet::kTexture, "t1" } },
            { { Sheet::kVector, "A" }, { Sheet::kFloat, "B" } },
            { "0", "3", "4", "4", "5", "5", "0:f1", "0:f2", "0:B", "1:A", "3:t1" } },
        { "matrices only move textures and buffers",
            { { Sheet::kFloat, "f1" }, { Sheet::kVector, "v1" }, { Sheet::kTexture, "t1" }, { Sheet::kBuffer, "b1" } },
            { { Sheet::kMatrix, "m1" }, { Sheet::kMatrix, "m2" } },
            { "0", "1", "2", "4", "5", "6", "0:f1", "1:v1", "2:m1", "2:m2", "3:t1", "4:b1" } },
        { "every type, pending in mixed order",
            { { Sheet::kMatrix, "m1" }, { Sheet::kVector, "v1" }, { Sheet::kBuffer, "b1" }, { Sheet::kFloat, "f1" } },
            { { Sheet::kMatrix, "m2" }, { Sheet::kFloat, "f2" }, { Sheet::kVector, "v2" }, { Sheet::kFloat, "f3" } },
            { "0", "3", "5", "7", "7", "8", "0:f1", "0:f2", "0:f3", "1:v1", "1:v2", "2:m1", "2:m2", "4:b1" } },
        { "an empty sheet", {}, { { Sheet::kVector, "v1" }, { Sheet::kFloat, "f1" } },
            { "0", "1", "2", "2", "2", "2", "0:f1", "1:v1" } },
    };
    for (const MergeCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        PendingSheet merged;
        Sheet oneByOne;
        for (const Entry& e : c.existing)
        {
            merged.AddNewProperty(Varnith::MakeFastPropertyName(e.name), e.type, 1);
            oneByOne.AddNewProperty(Varnith::MakeFastPropertyName(e.name), e.type, 1);
        }
        for (const Entry& e : c.pending)
        {
            merged.AddPending(e.type, Varnith::MakeFastPropertyName(e.name));
            oneByOne.AddNewProperty(Varnith::MakeFastPropertyName(e.name), e.type, 1);
        }
        ASSERT_TRUE(merged.MergePending());
        EXPECT_EQ(0u, merged.GetPendingCount());
        EXPECT_EQ(c.expected, Layout(merged));
        EXPECT_EQ(Layout(oneByOne), Layout(merged));
        // Descriptors travel with their names: each still addresses the
        // value written for it.
        for (int32_t i = 0; i < merged.GetPropertyCount(); ++i)
            EXPECT_EQ(oneByOne.GetDescriptor(i), merged.GetDescriptor(i)) << i;
    }
}

TEST(DynamicPropertySheet, VectorSetAppendsWithTheFlagAndOverwritesWithout)
{
    const int32_t tint = Varnith::MakeFastPropertyName("_DynamicTint");
    const int32_t offset = Varnith::MakeFastPropertyName("_DynamicOffset");
    DynamicPropertySheet sheet;
    sheet.SetVector(offset, Vector4f(1, 2, 3, 4), 0);
    sheet.SetVector(offset, Vector4f(5, 6, 7, 8), 0);
    EXPECT_EQ(1u, sheet.GetPendingCount());
    // One vector of 16 bytes: the second call overwrote the pending value instead of appending
    // another.
    EXPECT_EQ(16u, sheet.GetDataSize());
    sheet.SetVector(offset, Vector4f(9, 9, 9, 9), DynamicPropertySheet::kAppendFlag);
    EXPECT_EQ(2u, sheet.GetPendingCount());
    ASSERT_TRUE(sheet.MergePending());
    ASSERT_EQ(2, sheet.GetPropertyCount());
    // Both entries have the same id and keep their list order, so index 0 is the older one, still
    // holding 5 to 8, and the nines sit at index 1.
    EXPECT_EQ(Vector4f(5, 6, 7, 8), sheet.GetVector(0));
    // Merged entries are found and overwritten in place.
    sheet.SetVector(offset, Vector4f(0, 1, 0, 1), 0);
    EXPECT_EQ(Vector4f(0, 1, 0, 1), sheet.GetVector(0));
    EXPECT_EQ(0u, sheet.GetPendingCount());

    ScopedActiveColorSpace linear(kLinearColorSpace);
    sheet.SetVector(tint, Vector4f(0.5f, 0.5f, 0.5f, 0.5f), Sheet::kColorFlag);
    ASSERT_TRUE(sheet.MergePending());
    const int32_t index = sheet.FindProperty(tint, Sheet::kVector);
    ASSERT_GE(index, 0);
    EXPECT_NE(0u, sheet.GetDescriptor(index) & Sheet::kColorBit);
    float stored[4];
    // Reads the raw bytes, since GetVector would turn the colour back to gamma. A gamma value of
    // 0.5 is about 0.214 in linear space, while the fourth component, alpha, must stay exactly
    // 0.5.
    memcpy(stored, sheet.GetData() + Sheet::GetDescriptorOffset(sheet.GetDescriptor(index)), sizeof(stored));
    EXPECT_NEAR(0.214f, stored[0], 0.001f);
    EXPECT_NEAR(0.214f, stored[2], 0.001f);
    EXPECT_EQ(0.5f, stored[3]);
}
}
