// The tile system's chunk grid, writes and erasures, bulk edits and their
// closing scan, and the removal of emptied chunks.
#include "Scripts/Kits/TileMap/PaintTools.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TileMapTests;
    // A braced list of this type is compared whole with RefreshCalls(), so a missing, extra or
    // reordered refresh fails the test.
    typedef std::vector<RefreshCall> Calls;

    // The painted flag is what makes the record count, since a flag word of 0 reads as no tile.
    // The brush may be null, which lets a test fill cells without involving a brush or a tile
    // object.
    Ref<TileData> PaintedRecord(const Ref<Brush>& brush)
    {
        Ref<TileData> tile = New<TileData>();
        tile->flags = TileFlag::kPainted;
        tile->brush = brush;
        return tile;
    }

    TEST_F(TileMapTest, ChunksAppearOnFirstWriteWhereTheGridSaysAndAnnounceTheCell)
    {
        // A system that was never given a grid must answer a read with null instead of failing on
        // its null chunk array.
        Ref<TileSystem> fresh = MakeComponent<TileSystem>("Fresh");
        EXPECT_EQ(100, fresh->rows);
        EXPECT_EQ(100, fresh->columns);
        EXPECT_EQ(TE::Vector3(1, 1, 1), fresh->tileSize);
        EXPECT_TRUE(fresh->chunks.IsNull());
        EXPECT_TRUE(fresh->GetTileOrNull(3, 3).IsNull());

        // Ten cells in chunks of four need three chunks each way, the last one covering two cells.
        // Cell (9, 9) lies in chunk row 2, column 2, so its chunk index is 2 * 3 + 2 = 8. Inside
        // that chunk it is (1, 1), so its slot is 1 * 4 + 1 = 5: the stride is the full chunk
        // width even where the map covers just part of the chunk.
        Ref<TileSystem> system = MakeSystem(10, 10, 4, 4);
        EXPECT_EQ(3, system->chunkRows);
        EXPECT_EQ(3, system->chunkColumns);
        EXPECT_EQ(9, system->chunks->GetLength());
        EXPECT_EQ(8, system->ChunkIndexFromTile(9, 9));
        EXPECT_EQ(5, system->LocalIndexInChunk(9, 9));

        std::vector<TileIndex> announced;
        Ref<ChunkCreatedEventHandler> handler = ChunkCreatedEventHandler::FromLambda([&announced](ChunkCreatedEventArgs args) { announced.push_back(args.tileIndex); });
        PaintTools::add_ChunkCreated(handler);
        // Cell (9, 9) creates chunk 8, and (8, 8) falls into the same chunk, so it must not
        // announce again. The write to (0, 0) does create a chunk, but after the handler is gone,
        // which is what puts the removal to the test.
        system->SetTile(9, 9, PaintedRecord(nullptr));
        system->SetTile(8, 8, PaintedRecord(nullptr));
        PaintTools::remove_ChunkCreated(handler);
        system->SetTile(0, 0, PaintedRecord(nullptr));
        EXPECT_EQ((std::vector<TileIndex>{ TileIndex(9, 9) }), announced) << "once per chunk, with the requested cell; none after removal";

        Ref<Chunk> chunk = system->GetChunkFromTile(9, 9);
        ASSERT_FALSE(chunk.IsNull());
        EXPECT_TRUE(TE::Object::op_Equality(chunk, system->chunks->Get(8)));
        EXPECT_EQ(8, chunk->firstRow);
        EXPECT_EQ(8, chunk->firstColumn);
        // The reverse of the slot formula: slot 5 is (1, 1) within the chunk, added to its first
        // row and column of 8.
        EXPECT_EQ(TileIndex(9, 9), chunk->TileIndexFromLocalIndex(5));
        EXPECT_EQ("Chunk 2 x 2", std::string(chunk->get_name()->ToUTF8().c_str()));
        EXPECT_TRUE(TE::Object::op_Equality(chunk->get_TileSystem(), system));
        EXPECT_EQ(3, system->CountTiles());
        EXPECT_EQ(2, chunk->CountTiles());
        // Across, 8 + 4 / 2 = 10; down, the same with a minus sign, because rows run towards
        // negative y. The full chunk size of 4 counts here, not the two cells that lie inside the
        // map.
        EXPECT_EQ(TE::Vector3(10, -10, 0), chunk->GetCenter(true)) << "integer halves of the chunk size";

        // This brush gives its tile an object, which the records written above lack; the lookup by
        // transform needs one to climb to.
        Ref<TileData> tile = MakeBrush(0, true)->Paint(system, 9, 8);
        Ref<TE::GameObject> part = MakeGameObject("Part");
        part->get_transform()->SetParent(tile->gameObject->get_transform(), false);
        EXPECT_EQ(TileIndex(9, 8), chunk->TileIndexFromTransform(part->get_transform())) << "found from below the tile's object";
        // The system's transform sits above the chunk, so no tile object is found from it, and the
        // answer is the invalid index instead of an error.
        EXPECT_EQ(TileIndex::invalid, chunk->TileIndexFromTransform(system->get_transform()));
        // Chunk (0, 1) is within the grid but was never written to, while chunk row 3 is past its
        // end. Both give null without raising.
        EXPECT_TRUE(system->GetChunk(0, 1).IsNull());
        EXPECT_TRUE(system->GetChunk(3, 0).IsNull());
    }

    // GetTileOrNull tests a chunk's null rule in place; the chunk lookup
    // follows the rule through the class. Both agree for every cell when
    // one chunk's object is destroyed while the grid still holds it.
    TEST_F(TileMapTest, ACellOfADestroyedChunkReadsAsNoTileAsTheChunkLookupSays)
    {
        // The map splits into two 4 x 4 chunks side by side: columns 0 to 3 in slot 0, columns 4
        // to 7 in slot 1. Each cell gets a painted record, so a null read can come only from the
        // destroyed chunk.
        Ref<TileSystem> system = MakeSystem(4, 8);
        for (int32_t row = 0; row < 4; ++row)
            for (int32_t column = 0; column < 8; ++column)
                system->SetTile(row, column, PaintedRecord(nullptr));
        // Destroying the object directly goes round EraseTile, which would have cleared the grid
        // slot as well. That leaves the state under test: a non-null slot whose object is gone.
        TE::Object::DestroyImmediate(system->GetChunkFromTile(0, 5)->get_gameObject(), false);
        ASSERT_FALSE(system->chunks->Get(1).IsNull()) << "the grid still holds the destroyed chunk's wrapper";
        for (int32_t row = 0; row < 4; ++row)
        {
            for (int32_t column = 0; column < 8; ++column)
            {
                Ref<Chunk> chunk = system->GetChunkFromTile(row, column);
                EXPECT_EQ(column >= 4, chunk.IsNull()) << row << ", " << column;
                // Addresses are compared, so the read must return the very record in the chunk's
                // slot, not just one with equal contents.
                const ScriptObject* expected = chunk.IsNull() ? nullptr : chunk->tiles->Get(system->LocalIndexInChunk(row, column)).GetObject();
                EXPECT_EQ(expected, system->GetTileOrNull(row, column).GetObject()) << row << ", " << column;
            }
        }
    }

    // GetTileOrNull divides by multiplication and reads the arrays by
    // object; the chunk lookup, the slot formula and the flag rule through
    // Refs say what it must find. Grids with partial edge chunks, unequal
    // sides, one-cell chunks (divisor 1) and one chunk larger than the map;
    // cells painted, holding a record with no flags, empty, in a chunk never
    // made, and outside the map by one and by the int32 limits.
    TEST_F(TileMapTest, CellReadsAgreeWithTheChunkLookupOnEveryKindOfCell)
    {
        // The chunk width comes before the height, while the map gives rows before columns. The 7
        // x 9 map with chunks 3 wide and 2 high therefore catches a read that swaps the two
        // divisors.
        const struct { int32_t rows, columns, chunkWidth, chunkHeight; } grids[] = { { 10, 10, 4, 4 }, { 7, 9, 3, 2 }, { 5, 6, 1, 1 }, { 4, 3, 5, 5 } };
        for (const auto& grid : grids)
        {
            Ref<TileSystem> system = MakeSystem(grid.rows, grid.columns, grid.chunkWidth, grid.chunkHeight);
            for (int32_t row = 0; row < grid.rows; ++row)
            {
                for (int32_t column = 0; column < grid.columns; ++column)
                {
                    // Below the first chunk row, the last chunk row's first
                    // chunk is never made.
                    const int32_t lastChunkRow = (grid.rows - 1) / grid.chunkHeight;
                    // In the 10 x 10 map, lastChunkRow is 9 / 4 = 2, so rows 8 and 9 stay
                    // unwritten in columns 0 to 3 and that chunk is never created. The test for a
                    // value above 0 spares the 4 x 3 map, whose single chunk would otherwise be
                    // skipped whole.
                    if (lastChunkRow > 0 && row / grid.chunkHeight == lastChunkRow && column < grid.chunkWidth)
                        continue;
                    // Kind 0 is left empty, 1 is painted and 2 holds a record without flags. Cell
                    // (0, 1) gives 1 in each grid, so each has a painted cell among those read
                    // below.
                    const int32_t kind = (row * grid.columns + column) % 3;
                    if (kind == 1)
                        system->SetTile(row, column, PaintedRecord(nullptr));
                    else if (kind == 2)
                        system->SetTile(row, column, New<TileData>());
                }
            }
            // These values sit on both sides of each border: the map's edges, the first chunk's
            // last cell and the next chunk's first. Some coincide or fall outside in small grids,
            // such as a chunk height of 5 on 4 rows, which does no harm because the expectation is
            // worked out per cell.
            const int32_t rows[] = { INT32_MIN, -1, 0, 1, grid.chunkHeight - 1, grid.chunkHeight, grid.rows - 1, grid.rows, INT32_MAX };
            const int32_t columns[] = { INT32_MIN, -1, 0, 1, grid.chunkWidth - 1, grid.chunkWidth, grid.columns - 1, grid.columns, INT32_MAX };
            int32_t found = 0;
            for (const int32_t row : rows)
            {
                for (const int32_t column : columns)
                {
                    const ScriptObject* expected = nullptr;
                    // The chunk lookup and the slot formula are asked only about cells inside the
                    // map; outside it the expected answer stays null.
                    if (system->InBounds(row, column))
                    {
                        Ref<Chunk> chunk = system->GetChunkFromTile(row, column);
                        Ref<TileData> record = chunk ? chunk->tiles->Get(system->LocalIndexInChunk(row, column)) : nullptr;
                        expected = record.IsNull() || record->flags == 0 ? nullptr : record.GetObject();
                    }
                    found += expected != nullptr;
                    EXPECT_EQ(expected, system->GetTileOrNull(row, column).GetObject()) << grid.chunkWidth << " x " << grid.chunkHeight << ": " << row << ", " << column;
                }
            }
            // Without this count the comparison could pass with null on both sides throughout.
            EXPECT_LT(0, found) << "some listed cell holds a painted record";
        }
    }

    TEST_F(TileMapTest, OutOfRangeCellsRaiseNamingTheParameterTestedFirst)
    {
        // Row -1 and column 10 are both out of range for a 10 x 10 map. Passing them together
        // shows which parameter a method tests first, and callers can see that order in the name
        // the error carries.
        Ref<TileSystem> system = MakeSystem(10, 10);
        EXPECT_EQ("row", Raised<ArgumentOutOfRangeException>([&] { system->GetTile(-1, 0); }));
        EXPECT_EQ("column", Raised<ArgumentOutOfRangeException>([&] { system->GetTile(-1, 10); })) << "GetTile tests the column first";
        EXPECT_EQ("row", Raised<ArgumentOutOfRangeException>([&] { system->ChunkIndexFromTile(-1, 10); })) << "ChunkIndexFromTile the row first";
        EXPECT_EQ("column", Raised<ArgumentOutOfRangeException>([&] { system->EraseTile(0, 10); }));
        // Unlike GetTile, these two answer for a cell outside the map instead of raising.
        EXPECT_TRUE(system->GetTileOrNull(-1, 0).IsNull());
        EXPECT_FALSE(system->IsTileSolid(-1, 0));

        Ref<TileData> unpainted = New<TileData>();
        unpainted->brush = MakeBrush();
        system->SetTile(2, 2, unpainted);
        EXPECT_TRUE(system->GetTile(2, 2).IsNull()) << "a flag word of 0 reads as no tile, brush or not";
        EXPECT_EQ(0, system->CountTiles());
    }

    TEST_F(TileMapTest, BulkEditsDeferErasingAndRefreshingToTheOutermostEnd)
    {
        Ref<TileSystem> system = MakeSystem(10, 10);
        Ref<RecordingBrush> brush = MakeBrush(TileFlag::kSolid);
        brush->Paint(system, 2, 2);
        brush->Paint(system, 2, 3);
        brush->Paint(system, 5, 6);
        // The record is held here so that it can still be examined after the system lets go of it.
        Ref<TileData> erased = system->GetTile(2, 2);

        system->BeginBulkEdit();
        EXPECT_TRUE(system->EraseTile(2, 2));
        EXPECT_TRUE(erased == system->GetTile(2, 2)) << "kept until the bulk edit ends";
        EXPECT_TRUE(erased->get_Dirty());
        // Erasing inside a bulk edit drops the brush at once but leaves the record in its cell,
        // marked Dirty along with its chunk, for the closing scan to find.
        EXPECT_TRUE(erased->brush.IsNull());
        EXPECT_TRUE(system->GetChunkFromTile(2, 2)->get_Dirty());
        system->BeginBulkEdit();
        ASSERT_FALSE(brush->Paint(system, 5, 5).IsNull());
        // Two edits are open, so this end merely lowers the depth; the list of refreshes must
        // still be empty afterwards.
        EXPECT_EQ(0, system->EndBulkEdit()) << "an inner end scans nothing";
        EXPECT_TRUE(RefreshCalls().empty());
        // The two are the Dirty cells, (2, 2) erased and (5, 5) painted. Neighbours that get
        // refreshed along the way are not counted.
        EXPECT_EQ(2, system->EndBulkEdit());

        EXPECT_TRUE(system->GetTile(2, 2).IsNull());
        EXPECT_EQ(0, erased->flags);
        EXPECT_FALSE(system->GetTile(5, 5)->get_Dirty());
        EXPECT_FALSE(system->GetChunkFromTile(5, 5)->get_Dirty());
        // Cell (2, 2) lies in an earlier chunk than (5, 5), yet its neighbour (2, 3) comes last,
        // because the surroundings of erased cells wait until the scan has passed through the
        // chunks.
        EXPECT_EQ((Calls{ { 5, 5, 1 }, { 5, 6, 12 }, { 2, 3, 12 } }), RefreshCalls())
            << "painted tiles refresh with 1 then their surroundings with 12; erased cells' neighbours with 12 once the chunks are through";
        EXPECT_EQ(0, system->bulkEditDepth);
        EXPECT_EQ(0, system->proceduralSuspendDepth);
    }

    TEST_F(TileMapTest, ErasingKeepsAProceduralMarkSetEarlierAndSetsItForProceduralTiles)
    {
        Ref<TileSystem> system = MakeSystem(8, 8);
        Ref<RecordingBrush> brush = MakeBrush();
        brush->Paint(system, 1, 1);
        brush->Paint(system, 1, 2);
        Ref<Chunk> chunk = system->GetChunk(0, 0);
        // The bulk edit keeps both records in place, so the chunk survives both erasures and its
        // mark can be read in between.
        system->BeginBulkEdit();
        chunk->set_ProceduralDirty(true);
        system->EraseTile(1, 1);
        EXPECT_TRUE(chunk->get_ProceduralDirty()) << "kept though the erased tile was not procedural";
        // The mark is cleared by hand so that the next erasure alone can account for it being set
        // again.
        chunk->set_ProceduralDirty(false);
        system->GetTile(1, 2)->set_Procedural(true);
        system->EraseTile(1, 2);
        EXPECT_TRUE(chunk->get_ProceduralDirty());
        EXPECT_EQ(1, system->proceduralSuspendDepth) << "mesh updates wait for the end of the bulk edit";
        system->EndBulkEdit();
        EXPECT_EQ(0, system->proceduralSuspendDepth);
    }

    TEST_F(TileMapTest, UnbalancedEndsAndScansInsideABulkEditLogAndLeaveAConsistentState)
    {
        Ref<TileSystem> system = MakeSystem(10, 10);
        {
            LogCapture log;
            system->BeginBulkEdit();
            system->EndBulkEdit();
            // An end without a matching begin must return 0, log one error and leave the depth at
            // 0; a depth of -1 would make the next BeginBulkEdit look like no edit at all.
            EXPECT_EQ(0, system->EndBulkEdit());
            EXPECT_TRUE(log.ExpectMessage(KitTexts::kUnbalancedBulkEdit, kLogTypeError));
            // A single message also shows that the balanced pair before it logged nothing.
            EXPECT_EQ(1u, log.GetMessages().size());
            EXPECT_EQ(0, system->bulkEditDepth);

            system->BeginBulkEdit();
            // A scan requested while an edit is open is refused with an error and reports 0 tiles.
            EXPECT_EQ(0, system->ScanBrokenTiles(ScanMode::Count, false));
            EXPECT_TRUE(log.ExpectMessage(KitTexts::kScanInsideBulkEdit, kLogTypeError));
            system->EndBulkEdit();
        }

        Ref<RecordingBrush> brush = MakeBrush();
        brush->raiseOnRefresh = true;
        // Within a bulk edit the refresh is put off, so the brush raises from EndBulkEdit and not
        // from Paint. The error has to reach the caller, yet leave neither the ending flag nor the
        // depth set.
        system->BeginBulkEdit();
        brush->Paint(system, 1, 1);
        EXPECT_EQ("refresh refused", Raised<InvalidOperationException>([&] { system->EndBulkEdit(); }));
        EXPECT_FALSE(system->isEndingBulkEdit) << "cleared before the error went on";
        EXPECT_EQ(0, system->bulkEditDepth);
    }

    TEST_F(TileMapTest, EmptiedChunksGoOnlyThroughEraseTileAndOnlyWhenNothingElseHangsOnThem)
    {
        Ref<TileSystem> system = MakeSystem(8, 8);
        Ref<RecordingBrush> brush = MakeBrush();
        // Replacing a brush with itself changes nothing and counts no tiles.
        EXPECT_EQ(0, system->ReplaceBrush(brush, brush));

        brush->Paint(system, 0, 0);
        // A record with no flags empties the cell, but this path does not look at whether the
        // chunk still has tiles.
        system->SetTile(0, 0, New<TileData>());
        EXPECT_FALSE(system->GetChunk(0, 0).IsNull()) << "SetTile leaves an emptied chunk";

        brush->Paint(system, 0, 0);
        Ref<Chunk> chunk = system->GetChunk(0, 0);
        EXPECT_TRUE(system->EraseTile(0, 0));
        EXPECT_TRUE(system->chunks->Get(0).IsNull()) << "erasing its last tile removes the chunk";
        // The grid slot is cleared at once, while the object lasts until the frame ends. The local
        // reference still points to the wrapper then, and comparing it with nullptr reports that
        // the object behind it is destroyed.
        RunFrames(1);
        EXPECT_TRUE(chunk == nullptr) << "destroyed at the end of the frame while playing";

        // With 4 x 4 chunks, column 4 starts chunk (0, 1). Each case below uses a chunk of its
        // own, so an earlier one cannot affect it.
        brush->Paint(system, 0, 4);
        MakeGameObject("Lamp")->get_transform()->SetParent(system->GetChunk(0, 1)->get_transform(), false);
        system->EraseTile(0, 4);
        EXPECT_FALSE(system->GetChunk(0, 1).IsNull()) << "a child other than the mesh object keeps it";

        brush->Paint(system, 4, 0);
        system->GetChunk(1, 0)->get_gameObject()->AddComponent<Chunk>();
        system->EraseTile(4, 0);
        EXPECT_FALSE(system->GetChunk(1, 0).IsNull()) << "a third component keeps it";

        brush->Paint(system, 4, 4);
        brush->Paint(system, 4, 5);
        system->EraseTile(4, 4);
        EXPECT_FALSE(system->GetChunk(1, 1).IsNull()) << "a chunk with tiles left stays";
    }

    TEST_F(TileMapTest, ErasingAnnouncesOnlyLiveRecordsAndReplacingABrushRepaintsItsTiles)
    {
        Ref<TileSystem> system = MakeSystem(8, 8);
        Ref<RecordingBrush> first = MakeBrush();
        Ref<RecordingBrush> second = MakeBrush(TileFlag::kSolid);
        first->Paint(system, 1, 1);
        first->Paint(system, 1, 2);
        second->Paint(system, 3, 3);

        std::vector<TileIndex> announced;
        Ref<WillEraseTileEventHandler> handler = WillEraseTileEventHandler::FromLambda([&announced](WillEraseTileEventArgs args) { announced.push_back(args.tileIndex); });
        PaintTools::add_WillEraseTile(handler);
        // The event comes when EraseTile marks the record. When the edit ends, the record is
        // already Dirty, so the list must still hold one entry.
        system->BeginBulkEdit();
        system->EraseTile(1, 1);
        system->EndBulkEdit();
        PaintTools::remove_WillEraseTile(handler);
        EXPECT_EQ((std::vector<TileIndex>{ TileIndex(1, 1) }), announced) << "the closing scan erases a Dirty record without announcing it again";

        // Cell (1, 1) was erased above, so it is painted again to give the first brush two tiles
        // to replace.
        first->Paint(system, 1, 1);
        EXPECT_EQ(2, system->ReplaceBrush(first, second));
        EXPECT_TRUE(system->IsTileSolid(1, 1));
        EXPECT_TRUE(TE::Object::op_Equality(second, system->GetTile(1, 2)->brush));
        // The second brush now holds (1, 1), (1, 2) and its own (3, 3), hence 3. A null
        // replacement erases the tiles instead of repainting them.
        EXPECT_EQ(3, system->ReplaceBrush(second, nullptr));
        EXPECT_EQ(0, system->CountTiles());
    }
}
