// Procedural chunk meshes: quads, texture corners, submeshes per atlas
// material, shared and exact buffers, the size limit, and how the tile
// system drives the rebuilds.
#include <algorithm>
#include <string>
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Scripts/Kits/TileMap/ChunkMesh.h"
#include "Scripts/Kits/TileMap/ChunkMeshBuilder.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TileMapTests;

    // Records the objects the kit reports as created.
    class CreatedObjectsHook : public EditorHook
    {
        TARVO_CLASS_NAMED(CreatedObjectsHook, EditorHook, "CreatedObjectsHook", "TileMapTests", "TileMapTests.dll")
    public:
        void ObjectCreated(const Ref<TE::Object>& object) override { last = object; ++count; }
        Ref<TE::Object> last;
        int32_t count = 0;
    };

    // Most cases place tile records straight into a chunk, build with GetProceduralMesh(true) or
    // UpdateMesh, and read the result back from the engine mesh. Expected numbers follow from the
    // builder's layout: vertex 0 is unused, so quad k (from 0) owns vertices 1 + 4k to 4 + 4k, in
    // the order bottom-left, top-left, top-right, bottom-right.
    class ChunkMeshTest : public TileMapTest
    {
    protected:
        void SetUp() override
        {
            TileMapTest::SetUp();
            // A function-local static runs its initializer once, so the hook class is registered
            // by the first test only, while the stored error count is still asserted before each
            // test.
            static const int32_t s_Registered = [] {
                ScriptRegistration r("TileMapTests.dll");
                r.Class<CreatedObjectsHook>("TileMapTests", "CreatedObjectsHook").TARVO_FIELD(CreatedObjectsHook, last, kFieldPublic);
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Registered);
        }

        // An atlas of quarter tiles, four a row, drawn with its own material.
        static Ref<Tileset> MakeAtlas(const char* material) { return MakeTileset(4, 0.25f, MakeMaterial(material)); }

        // A procedural record in the cell, written straight into the chunk.
        static Ref<TileData> PutProcedural(const Ref<TileSystem>& system, int32_t row, int32_t column, const Ref<Tileset>& tileset, int32_t tileIndex,
            int32_t rotation = 0)
        {
            Ref<TileData> tile = New<TileData>();
            tile->flags = TileFlag::kPainted | TileFlag::kProcedural;
            // Counted in quarter turns clockwise, 0 to 3, as AddTileUVs applies them.
            tile->set_Rotation(rotation);
            tile->tileset = tileset;
            tile->tileIndex = tileIndex;
            system->SetTile(row, column, tile);
            return tile;
        }

        // The mesh component of the cell's chunk, made without building.
        static Ref<ChunkMesh> UnbuiltMeshOf(const Ref<TileSystem>& system, int32_t row, int32_t column)
        {
            // GetProceduralMesh(true) would return a mesh that is already built. Adding the
            // component by hand leaves isBuilt false, which the start-up test needs. The object
            // has to be a child of the chunk because ChunkMesh finds its Chunk on the parent
            // object.
            Ref<Chunk> chunk = system->GetOrCreateChunk(row, column);
            Ref<TE::GameObject> object = New<TE::GameObject>(Text("mesh"));
            object->get_transform()->SetParent(chunk->get_transform(), false);
            return object->AddComponent<ChunkMesh>();
        }

        // The first count indices of the submesh.
        static std::vector<int32_t> Head(const Ref<TE::Mesh>& mesh, int32_t submesh, size_t count)
        {
            std::vector<int32_t> indices = Indices(mesh, submesh);
            // The min keeps resize from growing a short list with zeros: a submesh with fewer
            // indices than asked for must fail the comparison by its length and not look padded.
            indices.resize(std::min(count, indices.size()));
            return indices;
        }

        static std::vector<int32_t> Indices(const Ref<TE::Mesh>& mesh, int32_t submesh)
        {
            // Reads the whole index array, including any zero filler that a pooled array carries.
            // The pointers are taken from element 0, so the submesh must hold at least one index.
            Ref<Array<int32_t>> indices = mesh->GetIndices(submesh);
            return std::vector<int32_t>(&(*indices)[0], &(*indices)[0] + indices->GetLength());
        }
    };

    TEST_F(ChunkMeshTest, OneTileGivesOneQuadInSharedOrExactBuffers)
    {
        Ref<Tileset> atlasA = MakeAtlas("A");
        Ref<TileSystem> system = MakeSystem(8, 8);
        PutProcedural(system, 0, 0, atlasA, 0);
        Ref<ChunkMesh> shared = system->GetChunkFromTile(0, 0)->GetProceduralMesh(true);
        ASSERT_TRUE(shared->isBuilt);
        Ref<Array<TE::Vector3>> vertices = shared->mesh->get_vertices();
        ASSERT_EQ(ChunkMeshBuilder::kVertexCapacity, vertices->GetLength());
        // Entry 0 is the vertex no quad writes, still at the origin. The other four are the quad
        // of a 1 by 1 cell with its top-left corner at (0, 0): y runs downwards, so the bottom
        // edge lies at -1.
        const TE::Vector3 corners[5] = { { 0, 0, 0 }, { 0, -1, 0 }, { 0, 0, 0 }, { 1, 0, 0 }, { 1, -1, 0 } };
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(corners[i], (*vertices)[i]) << i;
        EXPECT_EQ((std::vector<int32_t>{ 1, 2, 3, 3, 4, 1 }), Indices(shared->mesh, 0)) << "the smallest size class holds exactly one quad";

        // The second quad starts at vertex 1 + 4 = 5. Its 12 indices no longer fit the smallest
        // class of 6, so the build moves to the pooled array of the next class.
        PutProcedural(system, 0, 1, atlasA, 1);
        shared->UpdateMesh(false);
        EXPECT_EQ((std::vector<int32_t>{ 1, 2, 3, 3, 4, 1, 5, 6, 7, 7, 8, 5 }), Head(shared->mesh, 0, 12));
        const std::vector<int32_t> padded = Indices(shared->mesh, 0);
        EXPECT_EQ(KitTexts::kChunkMeshSizeClasses[1] * 3, static_cast<int32_t>(padded.size()));
        // PooledTriangles zeroes everything behind the copied list. Three equal indices make a
        // triangle without area, so the filler draws nothing, and indices left by an earlier,
        // longer list cannot show up.
        EXPECT_EQ(std::vector<int32_t>(padded.size() - 12, 0), std::vector<int32_t>(padded.begin() + 12, padded.end())) << "filler triangles on vertex 0";

        struct Case
        {
            bool exactBuffers, playing, dynamic;
            int32_t vertexCount;
        };
        // Exact buffers are used when the component asks for them, whatever the other two flags
        // say, or when playing with dynamicChunkMeshes off. The other combinations get the full
        // shared arrays. Nine vertices are the unused one plus two quads: 1 + 2 * 4.
        const Case cases[] = {
            { true, true, true, 9 },
            { false, true, false, 9 },
            { false, false, false, ChunkMeshBuilder::kVertexCapacity },
            { false, true, true, ChunkMeshBuilder::kVertexCapacity },
        };
        for (const Case& c : cases)
        {
            KitPlayMode::Override(c.playing, false);
            system->dynamicChunkMeshes = c.dynamic;
            shared->exactBuffers = c.exactBuffers;
            shared->UpdateMesh(false);
            EXPECT_EQ(c.vertexCount, shared->mesh->get_vertices()->GetLength()) << c.exactBuffers << c.playing << c.dynamic;
            // Exact buffers also drop the index filler: two quads of six indices give 12, where
            // the shared buffer above was padded to its size class.
            if (c.vertexCount == 9)
            {
                EXPECT_EQ(12u, Indices(shared->mesh, 0).size());
            }
        }
    }

    TEST_F(ChunkMeshTest, AtlasMaterialsMakeSubmeshesInSlotOrderAndAChunkWithoutTilesEndsEmpty)
    {
        Ref<Tileset> atlasA = MakeAtlas("A"), atlasB = MakeAtlas("B");
        Ref<TileSystem> system = MakeSystem(8, 8);
        // The tiles are placed out of slot order on purpose. The build walks the chunk row by row,
        // so B at (0, 3) takes vertices 1 to 4, A at (1, 0) takes 5 to 8 and B at (2, 2) takes 9
        // to 12. Submesh 0 therefore belongs to B although A was placed first.
        PutProcedural(system, 1, 0, atlasA, 0);
        PutProcedural(system, 0, 3, atlasB, 1);
        PutProcedural(system, 2, 2, atlasB, 2);
        Ref<ChunkMesh> chunkMesh = system->GetChunkFromTile(0, 0)->GetProceduralMesh(true);
        EXPECT_EQ(2, chunkMesh->mesh->get_subMeshCount());
        Ref<Array<Ref<TE::Material>>> materials = chunkMesh->meshRenderer->get_sharedMaterials();
        ASSERT_EQ(2, materials->GetLength());
        EXPECT_EQ(atlasB->atlasMaterial.GetObject(), materials->Get(0).GetObject()) << "B's tile comes first in slot order";
        EXPECT_EQ(atlasA->atlasMaterial.GetObject(), materials->Get(1).GetObject());
        EXPECT_EQ((std::vector<int32_t>{ 1, 2, 3, 3, 4, 1, 9, 10, 11, 11, 12, 9 }), Head(chunkMesh->mesh, 0, 12));
        EXPECT_EQ((std::vector<int32_t>{ 5, 6, 7, 7, 8, 5 }), Head(chunkMesh->mesh, 1, 6));

        // Materials are told apart as engine objects, not as wrappers: a
        // destroyed one is the same as none, so a tile of each shares one
        // submesh after A's and B's.
        Ref<Tileset> withoutMaterial = MakeTileset(4, 0.25f), withDestroyed = MakeAtlas("C");
        // The wrapper stays in the tileset while its engine object is gone. SubMeshOf finds no
        // identical wrapper in its first pass, but the engine comparison in the second pass treats
        // a destroyed object and null as equal.
        TE::Object::DestroyImmediate(withDestroyed->atlasMaterial, false);
        PutProcedural(system, 2, 3, withoutMaterial, 0);
        PutProcedural(system, 3, 0, atlasA, 0);
        PutProcedural(system, 3, 1, withDestroyed, 0);
        chunkMesh->UpdateMesh(false);
        EXPECT_EQ(3, chunkMesh->mesh->get_subMeshCount());
        // In slot order the tile without a material takes vertices 13 to 16, A's new tile 17 to 20
        // and the tile with the destroyed material 21 to 24. Vertices are numbered across the
        // whole chunk while triangles go to a list per material, so this submesh skips A's four.
        EXPECT_EQ((std::vector<int32_t>{ 13, 14, 15, 15, 16, 13, 21, 22, 23, 23, 24, 21 }), Head(chunkMesh->mesh, 2, 12));
        system->SetTile(2, 3, nullptr);
        system->SetTile(3, 0, nullptr);
        system->SetTile(3, 1, nullptr);

        // These rows cover the three tiles that are left. They stay in the chunk and only stop
        // being procedural, so the build has to pass over existing records as well as empty slots.
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 4; ++column)
                if (Ref<TileData> tile = system->GetTileOrNull(row, column))
                    tile->set_Procedural(false);
        chunkMesh->UpdateMesh(false);
        // The builder's count starts at 1 for the unused vertex, yet a build without quads must
        // leave no vertex at all, and no material from the build before.
        EXPECT_EQ(0, chunkMesh->mesh->get_vertices()->GetLength());
        EXPECT_EQ(0, chunkMesh->meshRenderer->get_sharedMaterials()->GetLength());
    }

    TEST_F(ChunkMeshTest, RotatedTilesTurnTheirTextureCornersAndUpdateUVsMatchesAFullBuild)
    {
        Ref<Tileset> atlasA = MakeAtlas("A"), atlasB = MakeAtlas("B");
        Ref<TileSystem> system = MakeSystem(8, 8);
        // With rotation 2, corner c is written to vertex 1 + ((c + 2) & 3): the top-right corner
        // (2) lands on vertex 1 and the bottom-left corner (0) on vertex 3.
        PutProcedural(system, 0, 0, atlasA, 0, 2);
        Ref<TileData> turning = PutProcedural(system, 0, 1, atlasB, 5, 0);
        Ref<ChunkMesh> chunkMesh = system->GetChunkFromTile(0, 0)->GetProceduralMesh(true);
        Ref<Array<TE::Vector2>> uv = chunkMesh->mesh->get_uv();
        // Tile 0 of a 4-column atlas of quarter tiles: top-right corner (0.25, 1).
        EXPECT_EQ(TE::Vector2(0.25f, 1), (*uv)[1]) << "the bottom-left vertex shows the top-right corner";
        EXPECT_EQ(TE::Vector2(0, 0.75f), (*uv)[3]) << "and the top-right vertex the bottom-left corner";

        // The second quad starts at vertex 5. At rotation 0 that vertex shows the bottom-left
        // corner; at rotation 3 the top-left corner (1) lands there, since (1 + 3) & 3 is 0.
        turning->set_Rotation(3);
        chunkMesh->UpdateUVs();
        Ref<Array<TE::Vector2>> rewritten = chunkMesh->mesh->get_uv();
        chunkMesh->UpdateMesh(false);
        Ref<Array<TE::Vector2>> rebuilt = chunkMesh->mesh->get_uv();
        ASSERT_EQ(rebuilt->GetLength(), rewritten->GetLength());
        // Nine entries cover the unused vertex and both quads. UpdateUVs must visit the tiles in
        // the same order as a full build, or the coordinates would land on other quads.
        for (int32_t i = 0; i < 9; ++i)
            EXPECT_EQ((*rebuilt)[i], (*rewritten)[i]) << i;
        EXPECT_NE((*uv)[5], (*rebuilt)[5]) << "the turned tile's corners moved";
    }

    TEST_F(ChunkMeshTest, AWarmSharedRebuildAllocatesOnlyTheRenderersMaterialAnswer)
    {
        Ref<Tileset> atlasA = MakeAtlas("A"), atlasB = MakeAtlas("B");
        Ref<TileSystem> system = MakeSystem(32, 32, 32, 32);
        // The checkerboard gives each material 512 of the 1,024 tiles, so two triangle lists and
        // two submeshes are in use, and the rows go through all four rotations.
        for (int32_t row = 0; row < 32; ++row)
            for (int32_t column = 0; column < 32; ++column)
                PutProcedural(system, row, column, (row + column) % 2 == 0 ? atlasA : atlasB, row % 4);
        Ref<ChunkMesh> chunkMesh = system->GetChunkFromTile(0, 0)->GetProceduralMesh(true);
        // One more build before measuring, so that what is allocated on first use already exists
        // and only the cost of a repeated build is counted.
        chunkMesh->UpdateMesh(false);
        size_t before = ScriptHeap::GetBytesAllocatedSinceSweep();
        chunkMesh->UpdateMesh(false);
        const size_t rebuild = ScriptHeap::GetBytesAllocatedSinceSweep() - before;
        before = ScriptHeap::GetBytesAllocatedSinceSweep();
        // Reading the renderer's materials allocates the array it answers with. The cost of one
        // such read is measured alone, as it is the only allocation a warm rebuild may make.
        chunkMesh->meshRenderer->get_sharedMaterials();
        const size_t materialRead = ScriptHeap::GetBytesAllocatedSinceSweep() - before;
        EXPECT_EQ(materialRead, rebuild) << "buffers, triangle lists, pooled arrays and the material array are reused";
        EXPECT_EQ(2, chunkMesh->mesh->get_subMeshCount());
    }

    TEST_F(ChunkMeshTest, TooManyTilesLogAndKeepTheMesh)
    {
        Ref<Tileset> atlasA = MakeAtlas("A");
        // The chunk size spans the whole map, so all 101 * 100 = 10,100 tiles fall into one chunk,
        // 100 more than kMaxQuads. The last quad that fits starts at vertex 39,997; the next would
        // start at 40,001, and AddTileUVs raises before writing it.
        Ref<TileSystem> system = MakeSystem(101, 100, 100, 101);
        PutProcedural(system, 0, 0, atlasA, 0);
        Ref<ChunkMesh> chunkMesh = system->GetChunkFromTile(0, 0)->GetProceduralMesh(true);
        for (int32_t row = 0; row < 101; ++row)
            for (int32_t column = 0; column < 100; ++column)
                PutProcedural(system, row, column, atlasA, 1);
        // Capturing starts after the map is filled, so the expected error has to come from the
        // rebuild itself.
        LogCapture log;
        chunkMesh->UpdateMesh(false);
        // The text table holds a format string. Its opening, up to and including the quoted {0},
        // is cut off by length and replaced with the same words around the system's name.
        const std::string expected = std::string("The tile system 'Map'") + (std::string(KitTexts::kChunkMeshTooLarge).substr(std::string("The tile system '{0}'").size()));
        EXPECT_TRUE(log.ExpectMessage(expected.c_str(), kLogTypeError));
        EXPECT_EQ(6u, Indices(chunkMesh->mesh, 0).size()) << "the earlier single quad stays";
        // The mesh was built with tile 0 and the cell now holds tile 1. Vertex 2, the top-left
        // one, still showing tile 0's corner (0, 1) proves that the failed build left the texture
        // coordinates alone too.
        EXPECT_EQ(TE::Vector2(0, 1), (*chunkMesh->mesh->get_uv())[2]);
    }

    TEST_F(ChunkMeshTest, NormalsHideFlagsAndLayerFollowTheSystem)
    {
        Ref<Tileset> atlasA = MakeAtlas("A");
        Ref<TileSystem> system = MakeSystem(8, 8);
        system->get_gameObject()->set_layer(5);
        system->chunkMeshNormals = true;
        PutProcedural(system, 0, 0, atlasA, 0);
        Ref<ChunkMesh> chunkMesh = system->GetChunkFromTile(0, 0)->GetProceduralMesh(true);
        EXPECT_EQ(ChunkMeshBuilder::kVertexCapacity, chunkMesh->mesh->get_normals()->GetLength());
        // Vertex 4 is the last one of the only quad.
        EXPECT_EQ(TE::Vector3(0, 0, -1), (*chunkMesh->mesh->get_normals())[4]);
        EXPECT_EQ(5, chunkMesh->get_gameObject()->get_layer());
        EXPECT_EQ(TE::HideFlags::DontSave, chunkMesh->mesh->get_hideFlags());

        system->chunkMeshNormals = false;
        // A persistent build has to clear DontSave from the mesh that the first, transient build
        // marked. The same call has to take away the normals the mesh already carries, since the
        // setting is now off.
        chunkMesh->UpdateMesh(true);
        EXPECT_EQ(0, chunkMesh->mesh->get_normals()->GetLength()) << "the normals' layout goes first";
        EXPECT_EQ(TE::HideFlags::None, chunkMesh->mesh->get_hideFlags());
        EXPECT_FALSE(chunkMesh->hasNormals);
    }

    TEST_F(ChunkMeshTest, TheMeshGoesWithItsComponentAtOnceInTheEditorAndDeferredWhilePlaying)
    {
        Ref<Tileset> atlasA = MakeAtlas("A");
        for (const bool editor : { true, false })
        {
            KitPlayMode::Override(!editor, editor);
            Ref<TileSystem> system = MakeSystem(8, 8);
            PutProcedural(system, 0, 0, atlasA, 0);
            Ref<ChunkMesh> chunkMesh = system->GetChunkFromTile(0, 0)->GetProceduralMesh(true);
            // Keeps the wrapper reachable after the component is gone. op_Implicit then tells
            // whether the engine object behind it still lives, which a null check on the reference
            // would not show.
            Ref<TE::Mesh> mesh = chunkMesh->mesh;
            TE::Object::DestroyImmediate(chunkMesh->get_gameObject(), false);
            // In the editor the mesh must be dead as soon as the call returns. While playing it is
            // still alive here and goes only when the frame ends.
            EXPECT_EQ(editor, !TE::Object::op_Implicit(mesh)) << (editor ? "in the editor" : "playing");
            RunFrames(1);
            EXPECT_FALSE(TE::Object::op_Implicit(mesh)) << "gone by the end of the frame";
        }
    }

    TEST_F(ChunkMeshTest, TheProceduralMeshObjectSitsAtTheBlocksCornerAndIsReported)
    {
        Ref<Tileset> atlasA = MakeAtlas("A");
        Ref<CreatedObjectsHook> hook = New<CreatedObjectsHook>();
        Ref<EditorHook> previous = EditorHook::get_Instance();
        EditorHook::set_Instance(hook);
        // Chunks are 4 by 4 cells of size 2 by 3. Cell (5, 9) lies in the chunk that starts at row
        // 4, column 8, so its mesh object sits at x = 8 * 2 = 16 and y = -4 * 3 = -12. Within the
        // chunk the tile is in slot (1, 1), which puts its top-left corner at (2, -3).
        Ref<TileSystem> system = MakeSystem(12, 12, 4, 4, TE::Vector3(2, 3, 1));
        PutProcedural(system, 5, 9, atlasA, 0);
        Ref<Chunk> chunk = system->GetChunkFromTile(5, 9);
        // Without the create flag the call only looks the mesh up: it answers null and must report
        // nothing to the hook.
        EXPECT_TRUE(chunk->GetProceduralMesh(false).IsNull());
        Ref<ChunkMesh> chunkMesh = chunk->GetProceduralMesh(true);
        EditorHook::set_Instance(previous);
        EXPECT_EQ(TE::Vector3(16, -12, 0), chunkMesh->get_transform()->get_localPosition());
        EXPECT_EQ(chunkMesh->get_gameObject().GetObject(), hook->last.GetObject());
        // The hook was already in place when the system and the chunk were made, so a count of one
        // also shows that only the mesh object is reported.
        EXPECT_EQ(1, hook->count);
        EXPECT_EQ(chunkMesh.GetObject(), chunk->GetProceduralMesh(true).GetObject());
        EXPECT_EQ(TE::Vector3(2, -3, 0), (*chunkMesh->mesh->get_vertices())[2]) << "slot (1, 1): top-left corner";
    }

    TEST_F(ChunkMeshTest, TheStartUpPassBuildsUnbuiltMeshesUnlessPregenerated)
    {
        Ref<Tileset> atlasA = MakeAtlas("A");
        struct Case
        {
            bool atStart, isBuilt, pregenerate, built;
        };
        // The pass runs when updateProceduralAtStart is set, except for a system that is both
        // built and pregenerated. Either of those two flags alone does not stop it.
        const Case cases[] = {
            { true, false, false, true },
            { true, true, false, true },
            { true, false, true, true },
            { true, true, true, false },
            { false, false, false, false },
        };
        for (const Case& c : cases)
        {
            Ref<TileSystem> system = MakeSystem(8, 8);
            PutProcedural(system, 0, 0, atlasA, 0);
            Ref<ChunkMesh> chunkMesh = UnbuiltMeshOf(system, 0, 0);
            system->updateProceduralAtStart = c.atStart;
            system->isBuilt = c.isBuilt;
            system->pregenerateProcedural = c.pregenerate;
            system->Start();
            EXPECT_EQ(c.built, chunkMesh->isBuilt) << c.atStart << c.isBuilt << c.pregenerate;
        }
    }

    TEST_F(ChunkMeshTest, ABulkEditRebuildsTouchedChunksAtItsEndAndSortingReachesTheRenderers)
    {
        Ref<Tileset> atlasA = MakeAtlas("A");
        Ref<TileSystem> system = MakeSystem(8, 8);
        PutProcedural(system, 0, 0, atlasA, 0);
        // With the default chunk size this cell lies in another chunk than (0, 0), so the system
        // has two separate meshes.
        PutProcedural(system, 4, 4, atlasA, 0);
        Ref<ChunkMesh> first = system->GetChunkFromTile(0, 0)->GetProceduralMesh(true);
        Ref<ChunkMesh> second = system->GetChunkFromTile(4, 4)->GetProceduralMesh(true);

        system->BeginBulkEdit();
        PutProcedural(system, 0, 1, atlasA, 1);
        // The record was written straight into the chunk, so the test marks the chunk itself; the
        // update rebuilds by this flag, and the rebuild clears it.
        system->GetChunkFromTile(0, 1)->set_ProceduralDirty(true);
        system->UpdateProceduralTiles(false);
        EXPECT_EQ(6u, Indices(first->mesh, 0).size()) << "deferred while the edit is open";
        system->EndBulkEdit();
        EXPECT_EQ((std::vector<int32_t>{ 1, 2, 3, 3, 4, 1, 5, 6, 7, 7, 8, 5 }), Head(first->mesh, 0, 12)) << "rebuilt at the end";
        EXPECT_FALSE(system->GetChunkFromTile(0, 1)->get_ProceduralDirty());
        EXPECT_EQ(6u, Indices(second->mesh, 0).size());

        // The new order must reach the renderers of meshes that already exist, with no rebuild
        // asked for in between.
        system->set_SortingOrder(7);
        EXPECT_EQ(7, first->meshRenderer->get_sortingOrder());
        EXPECT_EQ(7, second->meshRenderer->get_sortingOrder());
    }
}
