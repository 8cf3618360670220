// The box collider's stored form: every kind reads it back, the layout and
// flags, and the upgrade of records that kept the offset as m_Center.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

namespace
{
// The source gets values that differ from those of Reset, such as size (6, 7) against (1, 1), so a
// field that a reader skips shows up as a mismatch.
TEST(BoxCollider2DStored, EveryKindReadsEveryField)
{
    BoxCollider2D* source = ProduceForTest<BoxCollider2D>();
    source->Reset();
    source->m_Density = 2.5f;
    source->m_IsTrigger = true;
    source->m_UsedByComposite = true;
    source->m_Offset = Vector2f(1.5f, -2.0f);
    source->m_SpriteTilingProperty.drawMode = 2;
    source->m_SpriteTilingProperty.adaptiveTilingThreshold = 0.25f;
    source->m_SpriteTilingProperty.newSize = Vector2f(3.0f, 4.0f);
    source->m_AutoTiling = true;
    source->m_Size = Vector2f(6.0f, 7.0f);
    source->m_EdgeRadius = 0.125f;
    // Each call makes its own target, resets it and destroys it after the check, so nothing read
    // earlier can stand in for a missing value.
    const std::function<void(const std::function<void(BoxCollider2D&)>&)> fresh = [](const auto& check) {
        BoxCollider2D* target = ProduceForTest<BoxCollider2D>();
        target->Reset();
        check(*target);
        DestroySingleObject(target);
    };
    ExpectEveryKindReads<BoxCollider2D>(*source, fresh, [](BoxCollider2D& read) {
        // Exact comparison works because these values, such as 2.5 and 0.125, have exact binary
        // forms and are stored without conversion.
        EXPECT_EQ(2.5f, read.m_Density);
        EXPECT_TRUE(read.m_IsTrigger);
        EXPECT_TRUE(read.m_UsedByComposite);
        EXPECT_EQ(Vector2f(1.5f, -2.0f), read.m_Offset);
        EXPECT_EQ(2, read.m_SpriteTilingProperty.drawMode);
        EXPECT_EQ(0.25f, read.m_SpriteTilingProperty.adaptiveTilingThreshold);
        EXPECT_EQ(Vector2f(3.0f, 4.0f), read.m_SpriteTilingProperty.newSize);
        EXPECT_TRUE(read.m_AutoTiling);
        EXPECT_EQ(Vector2f(6.0f, 7.0f), read.m_Size);
        EXPECT_EQ(0.125f, read.m_EdgeRadius);
    });
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ(2, root.GetNode().m_Version);
    // The names come in stored order: the inherited fields up to m_Offset, then the box's own. A
    // field added or moved in either Transfer has to be changed here too.
    EXPECT_EQ((std::vector<std::string>{ "m_GameObject", "m_Enabled", "m_Density", "m_Material", "m_IsTrigger", "m_UsedByEffector",
                  "m_UsedByComposite", "m_Offset", "m_SpriteTilingProperty", "m_AutoTiling", "m_Size", "m_EdgeRadius" }),
        TypeTreeChildNames(root));
    // Masking checks that the expected bits are set and lets a node carry other flags besides.
    EXPECT_EQ(0x800011u, FindTypeTreeChild(root, "m_SpriteTilingProperty").GetNode().m_MetaFlag & 0x800011u);
    EXPECT_EQ(0x800000u, FindTypeTreeChild(root, "m_AutoTiling").GetNode().m_MetaFlag & 0x800000u);
    EXPECT_EQ(0x800000u, FindTypeTreeChild(root, "m_UsedByComposite").GetNode().m_MetaFlag & 0x800000u);
    EXPECT_EQ(0x200000u, FindTypeTreeChild(root, "m_Size").GetNode().m_MetaFlag & 0x200000u);
    EXPECT_EQ(0x200000u, FindTypeTreeChild(root, "m_Offset").GetNode().m_MetaFlag & 0x200000u);
    const std::vector<std::string> tiling = TypeTreeChildNames(FindTypeTreeChild(root, "m_SpriteTilingProperty"));
    // The threshold is stored before the draw mode.
    EXPECT_EQ((std::vector<std::string>{ "border", "pivot", "oldSize", "newSize", "adaptiveTilingThreshold", "drawMode", "adaptiveTiling" }), tiling);
    DestroySingleObject(source);
}

// A version 1 record: the current fields, then the offset as m_Center.
TEST(BoxCollider2DStored, VersionOneCentreBecomesTheOffset)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The centre as stored, then the offset expected after reading. In the second row one NaN
    // component drops the whole centre, so the valid 4 is lost as well.
    const struct
    {
        Vector2f center;
        Vector2f offset;
    } rows[] = { { Vector2f(3.0f, 4.0f), Vector2f(3.0f, 4.0f) }, { Vector2f(nan, 4.0f), Vector2f(0.0f, 0.0f) } };
    for (const auto& row : rows)
    {
        BoxCollider2D* source = ProduceForTest<BoxCollider2D>();
        source->Reset();
        // A decoy: the record still holds m_Offset as (9, 9), so a reader that ignores m_Center
        // would end with that value and miss both rows.
        source->m_Offset = Vector2f(9.0f, 9.0f);
        dynamic_array<uint8_t> written;
        WriteObjectToBuffer(*source, written, 0);
        TypeTree tree;
        GenerateTypeTree(*source, tree, 0);
        // Marking the root as version 1 is what opens the m_Center branch in Transfer, while the
        // bytes before the centre stay in the current layout.
        tree.m_Nodes[0].m_Version = 1;
        const TypeTreeIterator offset = FindTypeTreeChild(tree.Root(), "m_Offset");
        const int32_t first = offset.GetNode().m_Index;
        // Copies three nodes, the vector and its two floats, to the end of the tree, which makes
        // m_Center the root's last child. Only the first copy is renamed; each index becomes the
        // node's new position in the array.
        for (int32_t i = 0; i < 3; ++i)
        {
            TypeTreeNode node = tree.m_Nodes[first + i];
            if (i == 0)
                node.m_FieldNameOffset = tree.InternString("m_Center");
            node.m_Index = int32_t(tree.m_Nodes.size());
            tree.m_Nodes.push_back(node);
        }
        // The data has to follow the tree: x and then y go after the edge radius, the last field
        // written, adding 8 bytes to the record.
        for (const float value : { row.center.x, row.center.y })
        {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
            for (size_t i = 0; i < sizeof(float); ++i)
                written.push_back(bytes[i]);
        }
        BoxCollider2D* read = ProduceForTest<BoxCollider2D>();
        read->Reset();
        SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
        EXPECT_EQ(row.offset, read->m_Offset);
        DestroySingleObject(source);
        DestroySingleObject(read);
    }
}
}
