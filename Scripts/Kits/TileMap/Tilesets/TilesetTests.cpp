// The atlas: tile rectangles and corners, the per-tile quad cache and the
// refusals of SetAtlas.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"

// The kit's tests make materials: the shader and material classes must be
// known before the shared start-up builds the class table.
void RegisterGraphicsForTests() { RegisterGfxDeviceModuleCallbacks(); }

namespace
{
    using namespace TileMapTests;

    using TilesetTest = TileMapTest;

    TEST_F(TilesetTest, TileRectanglesFollowColumnsOffsetAndIncrement)
    {
        struct Case
        {
            int32_t columns, tile;
            float offsetX, offsetY, increment, size;
            float x, y;
        };
        // The second case shows the flip of v: tile 0 is in the top row, so its lower edge lies at
        // 1 - 0.25 = 0.75. In the third the tiles are 0.125 wide but 0.25 apart, so a mix-up of
        // size and increment would show.
        const Case cases[] = {
            // Tile 19 of 8 columns: row 2, column 3.
            { 8, 19, 0, 0, 0.1f, 0.1f, 0.3f, 0.7f },
            { 4, 0, 0, 0, 0.25f, 0.25f, 0, 0.75f },
            // The offset moves the first tile from the top-left corner.
            { 4, 5, 0.5f, 0.125f, 0.25f, 0.125f, 0.75f, 0.5f },
        };
        for (const Case& c : cases)
        {
            Ref<Tileset> tileset = MakeTileset(c.columns, c.size);
            // Set apart from the size given to MakeTileset, so that each case controls the two
            // separately.
            tileset->tileIncrementX = tileset->tileIncrementY = c.increment;
            tileset->uvOffsetX = c.offsetX;
            tileset->uvOffsetY = c.offsetY;
            const TE::Rect rect = tileset->GetTileTexCoords(c.tile);
            EXPECT_FLOAT_EQ(c.x, rect.m_XMin) << c.tile;
            EXPECT_FLOAT_EQ(c.y, rect.m_YMin) << c.tile;
            EXPECT_FLOAT_EQ(c.size, rect.m_Width);
            EXPECT_FLOAT_EQ(c.size, rect.m_Height);
        }
    }

    TEST_F(TilesetTest, ATileQuadShowsItsInsetCornersUprightFromPlusZ)
    {
        Ref<Tileset> tileset = MakeTileset(4, 0.25f);
        tileset->uvInsetX = 0.01f;
        tileset->uvInsetY = 0.02f;
        Ref<TE::Mesh> mesh = tileset->GetTileMesh(0);
        Ref<Array<TE::Vector2>> uv = mesh->get_uv();
        Ref<Array<TE::Vector3>> vertices = mesh->get_vertices();
        // Stops the test here if the count is wrong, as the loop below indexes four entries.
        ASSERT_EQ(4, uv->GetLength());
        // Top-left, bottom-left, bottom-right, top-right.
        const TE::Vector2 expected[4] = { { 0.01f, 0.98f }, { 0.01f, 0.77f }, { 0.24f, 0.77f }, { 0.24f, 0.98f } };
        // Tile 0 spans u 0 to 0.25 and v 0.75 to 1. The insets of 0.01 and 0.02 bring that to 0.01
        // to 0.24 and 0.77 to 0.98; unequal insets reveal swapped axes.
        for (int32_t i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(expected[i].x, (*uv)[i].x) << i;
            EXPECT_FLOAT_EQ(expected[i].y, (*uv)[i].y) << i;
        }
        // Seen from +Z the screen's x is the mesh's -x: both triangles wind
        // clockwise there, and each vertex's texture corner matches its place.
        Ref<Array<int32_t>> triangles = mesh->GetIndices(0);
        ASSERT_EQ(6, triangles->GetLength());
        for (int32_t t = 0; t < 6; t += 3)
        {
            const TE::Vector3 a = (*vertices)[(*triangles)[t]], b = (*vertices)[(*triangles)[t + 1]], c = (*vertices)[(*triangles)[t + 2]];
            // The cross product of the edges a to b and b to c, with x negated for the view from
            // +Z; below zero means clockwise. Corners 0, 2, 1 in that order would give -1, and
            // corners 0, 1, 2 would give 1.
            const float cross = (-(b.x) + a.x) * (c.y - b.y) - (b.y - a.y) * (-(c.x) + b.x);
            EXPECT_LT(cross, 0) << "triangle " << t / 3;
        }
        for (int32_t i = 0; i < 4; ++i)
        {
            // The limits 0.1 and 0.9 merely separate the two possible values, 0.01 from 0.24 in u
            // and 0.77 from 0.98 in v. Negative mesh x, the right side as seen from +Z, must carry
            // the larger u.
            EXPECT_EQ((*vertices)[i].x < 0, (*uv)[i].x > 0.1f) << i;
            EXPECT_EQ((*vertices)[i].y > 0, (*uv)[i].y > 0.9f) << i;
        }
    }

    TEST_F(TilesetTest, TheMeshCacheGrowsToTheAskedTileAndRepairsDestroyedMeshes)
    {
        Ref<Tileset> tileset = MakeTileset(4, 0.25f);
        // Asking for an existing mesh must not build one, so the cache is still missing here.
        EXPECT_TRUE(tileset->GetTileMeshIfExists(0).IsNull());
        Ref<TE::Mesh> ten = tileset->GetTileMesh(10);
        // Tile 10 needs 11 slots. The check ends the test on failure because the loop below reads
        // the entries.
        ASSERT_EQ(11, tileset->tileMeshes->GetLength());
        EXPECT_EQ("10", std::string(ten->get_name()->ToUTF8().c_str()));
        for (int32_t i = 0; i < 10; ++i)
            EXPECT_TRUE(tileset->tileMeshes->Get(i).IsNull()) << i;
        Ref<TE::Mesh> three = tileset->GetTileMesh(3);
        // Tile 3 already has a slot, so its mesh is added without growing the cache.
        EXPECT_EQ(11, tileset->tileMeshes->GetLength());
        EXPECT_EQ(three.GetObject(), tileset->GetTileMeshIfExists(3).GetObject());
        // The same object as before: neither a repeated request nor filling another slot replaces
        // a living mesh.
        EXPECT_EQ(ten.GetObject(), tileset->GetTileMesh(10).GetObject());
        // Index 11 equals the length, the first one past the end, which catches a bound that is
        // off by one.
        EXPECT_TRUE(tileset->GetTileMeshIfExists(11).IsNull());

        // The cache slot still refers to the destroyed mesh, so this reaches the repair of a dead
        // entry and not the filling of an empty one. The variable keeps the old object referenced,
        // which makes the comparison of identities below meaningful.
        TE::Object::DestroyImmediate(ten, false);
        Ref<TE::Mesh> again = tileset->GetTileMesh(10);
        EXPECT_TRUE(TE::Object::op_Implicit(again));
        EXPECT_NE(ten.GetObject(), again.GetObject());
        EXPECT_EQ(4, again->get_vertices()->GetLength());
    }

    TEST_F(TilesetTest, ANegativeTileIndexRaisesAndChangesNothing)
    {
        Ref<Tileset> tileset = MakeTileset(4, 0.25f);
        // The expected text is the name of the refused parameter.
        EXPECT_EQ("tileIndex", Raised<ArgumentOutOfRangeException>([&] { tileset->GetTileMesh(-1); }));
        EXPECT_EQ("tileIndex", Raised<ArgumentOutOfRangeException>([&] { tileset->RefreshTileMesh(-2); }));
        EXPECT_EQ("tileIndex", Raised<ArgumentOutOfRangeException>([&] { tileset->GetTileMeshIfExists(-1); }));
        // The tileset began without a cache, so one created or grown before the index was checked
        // would be seen here.
        EXPECT_TRUE(tileset->tileMeshes.IsNull());
    }

    TEST_F(TilesetTest, SetAtlasCopiesTheMetricsOrRefusesWithoutAChange)
    {
        Ref<TE::Material> material = MakeMaterial("atlas");
        // Its 6 columns and size 0.125 differ from the 4 and 0.25 of the targets, so a copied
        // value can be told from one left alone.
        Ref<Tileset> source = MakeTileset(6, 0.125f);
        source->uvInsetX = 0.5f;
        source->metric16 = 2.5f;
        source->metric13 = 13;

        Ref<Tileset> tileset = MakeTileset(4, 0.25f);
        // A null texture is accepted, unlike a null material.
        tileset->SetAtlas(material, nullptr, source);
        EXPECT_EQ(material.GetObject(), tileset->atlasMaterial.GetObject());
        EXPECT_EQ(6, tileset->columns);
        EXPECT_FLOAT_EQ(0.125f, tileset->tileUvHeight);
        EXPECT_FLOAT_EQ(0.5f, tileset->uvInsetX);
        EXPECT_FLOAT_EQ(2.5f, tileset->metric16);
        EXPECT_EQ(13, tileset->metric13);

        Ref<Tileset> fixed = MakeTileset(4, 0.25f);
        // The other arguments for this tileset are valid, so the ninth metric alone can cause the
        // refusal.
        fixed->metric9 = 1;
        Ref<Tileset> plain = MakeTileset(4, 0.25f);
        const std::string notSupported = Raised<NotSupportedException>([&] { fixed->SetAtlas(material, nullptr, source); });
        const std::string missing = Raised<ArgumentNullException>([&] { plain->SetAtlas(nullptr, nullptr, source); });
        // The material is valid here, so the call gets as far as the test for its own metrics.
        const std::string itself = Raised<InvalidOperationException>([&] { plain->SetAtlas(material, nullptr, plain); });
        EXPECT_EQ(KitTexts::kTilesetAtlasFixed, notSupported);
        EXPECT_EQ("material", missing);
        EXPECT_EQ(KitTexts::kTilesetMetricsFromItself, itself);
        for (const Ref<Tileset>& unchanged : { fixed, plain })
        {
            // The calls on the first tileset and the last one on the second passed a valid
            // material, so a material stored before the refusal would be found here. Likewise 6
            // columns would betray copied metrics.
            EXPECT_TRUE(unchanged->atlasMaterial.IsNull());
            EXPECT_EQ(4, unchanged->columns);
        }
    }
}
