// Plopped objects: the packed word's fields and the record built from it.
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/TileMap/PloppedObject.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"

namespace
{
    using namespace TileMapTests;

    TEST_F(TileMapTest, PloppedObjectsKeepTheirStateInOnePackedWord)
    {
        Ref<PloppedObject> plopped = MakeComponent<PloppedObject>("Plopped");
        Ref<RecordingBrush> brush = MakeBrush();
        plopped->set_Brush(brush);
        // The low byte 0x05 is the variation. Above it, 0xE is binary 1110: the low pair 10 is
        // painted rotation 2, the high pair 11 is rotation 3.
        plopped->set_PackedState(0x0E05);
        Ref<TileData> tile = plopped->ToTileData();
        EXPECT_EQ(5, tile->variationIndex);
        EXPECT_EQ(2, tile->get_PaintedRotation());
        EXPECT_EQ(3, tile->get_Rotation());
        EXPECT_EQ(-1, tile->tileIndex);
        EXPECT_EQ(brush.GetObject(), tile->brush.GetObject());
        EXPECT_TRUE(tile->gameObject.IsNull() && tile->tileset.IsNull());

        // No named field uses the top four bits, so they show whether a setter disturbs foreign
        // bits. Painted rotation 6 is binary 110, and its low pair 10 turns 0xC into 0xE.
        plopped->set_PackedState(static_cast<int32_t>(0xF0000C05u));
        plopped->set_PaintedRotation(6);
        EXPECT_EQ(static_cast<int32_t>(0xF0000E05u), plopped->get_PackedState()) << "6 stores 2; the other bits stay";
        // Bits 4-7 lie inside the variation field. 0x1A is wider than the four-bit mask, so its
        // upper 1 must be dropped.
        plopped->SetPackedBits(4, 0xF, 0x1A);
        EXPECT_EQ(0xA, plopped->GetPackedBits(4, 0xF));

        plopped->set_PlopPoint(TE::Vector3(1, 2, 0));
        plopped->get_transform()->set_localPosition(TE::Vector3(1.5f, 1, 0));
        EXPECT_EQ(TE::Vector3(0.5f, -1, 0), plopped->GetOffsetFromPlopPoint());
    }
}
