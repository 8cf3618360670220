// The tile map beside plain reads and writes, in the same run:
// GetTileOrNull over every cell of a painted 256 x 256 map beside reading the
// same records from a row-major script array; and painting 100 x 100 cells
// with a brush that makes no object, inside one bulk edit with its closing
// scan, beside storing 10,000 prepared records with SetTile; rebuilding the
// procedural mesh of a 32 x 32 chunk of two tilesets through the shared
// buffers, and with exact arrays, beside copying the bytes the shared build
// hands to the mesh; flood-filling an empty 256 x 256 map without limit,
// closing scan included, beside a breadth-first fill of a native bool grid
// of the same size; reducing the colliders of a 100 x 100 map of Solid tiles
// without colliders (each given a cell box, all merged into one rectangle)
// beside a greedy-rectangle merge over a native bool grid of the same map.
// Ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <cstring>
#include <deque>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/ChunkMesh.h"
#include "Scripts/Kits/TileMap/ChunkMeshBuilder.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderReduction.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderReductionSettings.h"
#include "Scripts/Kits/TileMap/PaintTools.h"
#include "Scripts/Kits/TileMap/TileMapKitRegistration.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Tilesets/Tileset.h"

namespace
{
    using namespace TileMapKit;
    namespace TE = TarvoEngine;

    // With chunks of 30 cells a side of 256 needs 9 chunks, the last with 16 cells, and a side of
    // 100 needs 4, the last with 10. Partly filled edge chunks are thus part of the work.
    constexpr int32_t kReadSide = 256;
    constexpr int32_t kPaintSide = 100;
    constexpr int32_t kChunkSide = 30;

    // Paints solid tiles and makes no object.
    class PlainBrush : public Brush
    {
        // The class name, namespace and image given here must agree with the registration in main.
        TARVO_CLASS_NAMED(PlainBrush, Brush, "PlainBrush", "TileMapBenchmarks", "TileMapBenchmarks.dll")
    public:
        // With both hooks empty, a paint costs only what the map and the base brush do themselves.
        void PrepareTileData(const Ref<ITileContext>&, const Ref<TileData>&, int32_t) override {}
        void CreateTileObject(const Ref<ITileContext>&, const Ref<TileData>&) override {}
    };

    // These are set once in main and keep their script objects reachable through the full
    // collections that two of the benchmarks force. The benchmarks copy them into local references
    // before their loops.
    StaticRef<TileSystem> s_ReadMap;
    StaticRef<Array<Ref<TileData>>> s_ReadArray;
    StaticRef<TileSystem> s_PaintMap;
    StaticRef<TileSystem> s_FillMap;
    StaticRef<PlainBrush> s_Brush;
    StaticRef<ChunkMesh> s_ChunkMesh;
    StaticRef<TileSystem> s_SolidMap;

    constexpr int32_t kMeshSide = 32;
    // Two submeshes of 512 quads each, in the pooled class of 3,456 indices.
    constexpr int32_t kPooledIndices = 1152 * 3;

    // Creates a game object with a TileSystem of side x side cells, in chunks of 30 and with a
    // cell size of 1. The map starts without painted cells.
    Ref<TileSystem> MakeMap(const char* name, int32_t side)
    {
        Ref<TE::GameObject> gameObject = New<TE::GameObject>(String::NewFromUTF8(name));
        Ref<TileSystem> system = gameObject->AddComponent<TileSystem>();
        system->Initialize(side, side, kChunkSide, kChunkSide, TE::Vector3(1, 1, 1));
        return system;
    }

    void TileSystemGetTileOrNull(benchmark::State& state)
    {
        // The local reference keeps the read of the static out of the measured loop.
        const Ref<TileSystem> system = s_ReadMap;
        for (auto _ : state)
            for (int32_t row = 0; row < kReadSide; ++row)
                for (int32_t column = 0; column < kReadSide; ++column)
                    benchmark::DoNotOptimize(system->GetTileOrNull(row, column).GetObject());
    }

    void ScriptArrayRead(benchmark::State& state)
    {
        const Ref<Array<Ref<TileData>>> tiles = s_ReadArray;
        // Row-major order: row 2, column 3 is element 2 * 256 + 3 = 515. The array has to be as
        // wide as kReadSide for this to find the right record.
        for (auto _ : state)
            for (int32_t row = 0; row < kReadSide; ++row)
                for (int32_t column = 0; column < kReadSide; ++column)
                    benchmark::DoNotOptimize(tiles->Get(row * kReadSide + column).GetObject());
    }

    void BulkPaint(benchmark::State& state)
    {
        const Ref<TileSystem> system = s_PaintMap;
        const Ref<PlainBrush> brush = s_Brush;
        for (auto _ : state)
        {
            state.PauseTiming();
            // Each pass must begin on an empty map, otherwise later passes would measure
            // repainting. The reset itself is not timed.
            system->Reset(kPaintSide, kPaintSide, kChunkSide, kChunkSide, TE::Vector3(1, 1, 1));
            state.ResumeTiming();
            system->BeginBulkEdit();
            for (int32_t row = 0; row < kPaintSide; ++row)
                for (int32_t column = 0; column < kPaintSide; ++column)
                    brush->Paint(system, row, column);
            // The closing work of the bulk edit stays inside the timing, since deferring it is
            // part of what the edit does.
            system->EndBulkEdit();
        }
    }

    void StorePreparedRecords(benchmark::State& state)
    {
        const Ref<TileSystem> system = s_PaintMap;
        for (auto _ : state)
        {
            state.PauseTiming();
            system->Reset(kPaintSide, kPaintSide, kChunkSide, kChunkSide, TE::Vector3(1, 1, 1));
            // The records are made anew in each pass because SetTile hands them to the map. Making
            // them is not timed, so only the 10,000 stores are.
            Ref<Array<Ref<TileData>>> prepared = Array<Ref<TileData>>::New(kPaintSide * kPaintSide);
            for (int32_t i = 0; i < prepared->GetLength(); ++i)
            {
                Ref<TileData> tile = New<TileData>();
                // The records carry the flags and brush of a painted solid tile.
                tile->flags = TileFlag::kPainted | TileFlag::kSolid;
                tile->brush = s_Brush.Get();
                prepared->Set(i, tile);
            }
            state.ResumeTiming();
            for (int32_t row = 0; row < kPaintSide; ++row)
                for (int32_t column = 0; column < kPaintSide; ++column)
                    system->SetTile(row, column, prepared->Get(row * kPaintSide + column));
        }
    }

    void ChunkMeshSharedRebuild(benchmark::State& state)
    {
        const Ref<ChunkMesh> chunkMesh = s_ChunkMesh;
        // The chunk mesh is shared with ChunkMeshExactRebuild, so each of the two sets the mode
        // itself and does not depend on which ran before.
        chunkMesh->exactBuffers = false;
        for (auto _ : state)
            chunkMesh->UpdateMesh(false);
    }

    void ChunkMeshExactRebuild(benchmark::State& state)
    {
        const Ref<ChunkMesh> chunkMesh = s_ChunkMesh;
        // Exact mode makes arrays of the needed size on each build, so every pass leaves garbage
        // behind.
        chunkMesh->exactBuffers = true;
        for (auto _ : state)
        {
            chunkMesh->UpdateMesh(false);
            // The arrays a build drops are collected at the end of a frame
            // in a game; here, outside the timing.
            state.PauseTiming();
            ScriptRuntime::FullGarbageCollect();
            state.ResumeTiming();
        }
        // The shared mesh is put back to pooled buffers for whatever runs next.
        chunkMesh->exactBuffers = false;
    }

    // The bytes a shared build hands to the mesh: 40,001 positions and
    // texture coordinates and two pooled index arrays.
    void ChunkMeshBytesMemcpy(benchmark::State& state)
    {
        // With vectors of 12 and 8 bytes this is 40,001 * 20 = 800,020 bytes. The two index arrays
        // add 2 * 3,456 * 4 = 27,648, which makes 827,668 in all.
        const size_t vertexBytes = ChunkMeshBuilder::kVertexCapacity * (sizeof(TE::Vector3) + sizeof(TE::Vector2));
        const size_t indexBytes = 2 * kPooledIndices * sizeof(int32_t);
        // Both buffers are written on construction, so the first timed copy does not pay for fresh
        // pages.
        std::vector<uint8_t> source(vertexBytes + indexBytes, 1), target(vertexBytes + indexBytes);
        for (auto _ : state)
        {
            std::memcpy(target.data(), source.data(), source.size());
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        }
    }

    // Creates the material on the native side and returns the script object that wraps it, the
    // type the tileset's field takes.
    Ref<TE::Material> NativeMaterial(const char* name)
    {
        ::Material* material = ::Material::CreateMaterial(nullptr, 0);
        material->SetName(name);
        return Cast<TE::Material>(Ref<ScriptObject>::FromObject(Bindings::WrapperOf(material)));
    }

    // A 32 x 32 chunk full of procedural tiles of two tilesets, alternating.
    Ref<ChunkMesh> MakeProceduralChunk()
    {
        Ref<TileSystem> system = MakeMap("MeshMap", kMeshSide);
        // MakeMap uses chunks of 30, which would split a side of 32 in two. The reset makes the
        // chunk as large as the map, so a single chunk holds all 1,024 tiles.
        system->Reset(kMeshSide, kMeshSide, kMeshSide, kMeshSide, TE::Vector3(1, 1, 1));
        Ref<Tileset> atlases[2];
        for (int32_t i = 0; i < 2; ++i)
        {
            atlases[i] = TE::ScriptableObject::CreateInstance<Tileset>();
            atlases[i]->columns = 4;
            // A quarter of the texture per tile in both directions makes a 4 x 4 atlas with 16
            // tiles.
            atlases[i]->tileIncrementX = atlases[i]->tileIncrementY = atlases[i]->tileUvWidth = atlases[i]->tileUvHeight = 0.25f;
            // Each tileset gets its own material, so the two cannot share a submesh.
            atlases[i]->atlasMaterial = NativeMaterial(i == 0 ? "A" : "B");
        }
        for (int32_t row = 0; row < kMeshSide; ++row)
            for (int32_t column = 0; column < kMeshSide; ++column)
            {
                Ref<TileData> tile = New<TileData>();
                tile->flags = TileFlag::kPainted | TileFlag::kProcedural;
                // The checkerboard gives each tileset 512 of the 1,024 cells, the number of quads
                // behind kPooledIndices.
                tile->tileset = atlases[(row + column) % 2];
                // The index stays within the atlas's 16 tiles: row 3, column 18 gives 114 % 16 =
                // 2.
                tile->tileIndex = (row * kMeshSide + column) % 16;
                system->SetTile(row, column, tile);
            }
        return system->GetChunkFromTile(0, 0)->GetProceduralMesh(true);
    }

    void FloodFillEmptyMap(benchmark::State& state)
    {
        const Ref<TileSystem> system = s_FillMap;
        const PaintingArgs args = PaintingArgs::GetDefaults(s_Brush.Get());
        // A limit of 0 lets the fill reach all 65,536 cells. The setting is static and is not put
        // back afterwards.
        PaintTools::set_FloodFillLimit(0);
        for (auto _ : state)
        {
            state.PauseTiming();
            // The fill spreads over empty cells, so the map is emptied before each pass, outside
            // the timing.
            system->Reset(kReadSide, kReadSide, kChunkSide, kChunkSide, TE::Vector3(1, 1, 1));
            state.ResumeTiming();
            PaintTools::FloodFill(system, TileIndex(kReadSide / 2, kReadSide / 2), args);
        }
    }

    // The same breadth-first order, queueing cells more than once, over a
    // grid of filled marks.
    void FloodFillBoolGrid(benchmark::State& state)
    {
        std::vector<bool> filled;
        std::deque<std::pair<int32_t, int32_t>> queue;
        for (auto _ : state)
        {
            // Clearing the marks is timed here, unlike the map's reset. After the first pass the
            // grid keeps its storage and this is only a write.
            filled.assign(static_cast<size_t>(kReadSide) * kReadSide, false);
            queue.emplace_back(kReadSide / 2, kReadSide / 2);
            while (!queue.empty())
            {
                // The pair is copied, not bound by reference, because pop_front destroys the
                // element.
                const auto [row, column] = queue.front();
                queue.pop_front();
                const size_t cell = static_cast<size_t>(row) * kReadSide + column;
                // Cells are tested when taken out, not when put in, so a cell may wait in the
                // queue up to four times. It passes on its neighbours only the first time, which
                // bounds a pass to 261,121 entries: the start and 4 * 256 * 255 neighbour steps.
                if (filled[cell])
                    continue;
                filled[cell] = true;
                if (row > 0)
                    queue.emplace_back(row - 1, column);
                if (row < kReadSide - 1)
                    queue.emplace_back(row + 1, column);
                // Without the column tests, column -1 would land on the last cell of the row above
                // and the fill would leak across the edge.
                if (column > 0)
                    queue.emplace_back(row, column - 1);
                if (column < kReadSide - 1)
                    queue.emplace_back(row, column + 1);
            }
            benchmark::DoNotOptimize(filled);
        }
    }

    void ReduceCollidersSolidMap(benchmark::State& state)
    {
        const Ref<TileSystem> system = s_SolidMap;
        // The merged colliders are looked for among the direct children of this transform.
        const Ref<TE::Transform> own = system->get_transform();
        for (auto _ : state)
        {
            ColliderReduction::ReduceColliders(system);
            // The merged collider and the scan's garbage go outside the
            // timing, so every pass starts from the same map.
            state.PauseTiming();
            // Destroying a child at once shifts the later ones down, so the walk goes from the
            // last index to the first. Children without a box collider are left in place.
            for (int32_t i = own->get_childCount() - 1; i >= 0; --i)
                if (Ref<TE::Transform> child = own->GetChild(i); child->GetComponent<TE::BoxCollider>() != nullptr)
                    TE::Object::DestroyImmediate(child->get_gameObject());
            ScriptRuntime::FullGarbageCollect();
            state.ResumeTiming();
        }
    }

    // The same scan over a grid of solid marks: grow each unvisited cell
    // right, then down while the whole row below is solid and unvisited.
    void GreedyRectanglesBoolGrid(benchmark::State& state)
    {
        // With all cells solid, the first cell grows to column 99 and then down through the other
        // 99 rows. That marks all 10,000 cells, and the remaining steps only skip visited ones, so
        // the count ends at 1.
        const std::vector<bool> solid(static_cast<size_t>(kPaintSide) * kPaintSide, true);
        std::vector<bool> visited;
        for (auto _ : state)
        {
            visited.assign(solid.size(), false);
            int32_t rectangles = 0;
            for (int32_t row = 0; row < kPaintSide; ++row)
            {
                for (int32_t column = 0; column < kPaintSide; ++column)
                {
                    const size_t first = static_cast<size_t>(row) * kPaintSide + column;
                    if (visited[first] || !solid[first])
                        continue;
                    int32_t last = column;
                    visited[first] = true;
                    // The bound is tested first, so the grid is not read past the end of the row.
                    // The expression first + (last + 1 - column) is the cell just right of the
                    // run.
                    while (last + 1 < kPaintSide && !visited[first + (last + 1 - column)] && solid[first + (last + 1 - column)])
                        visited[first + (++last - column)] = true;
                    for (int32_t below = row + 1; below < kPaintSide; ++below)
                    {
                        const size_t start = static_cast<size_t>(below) * kPaintSide + column;
                        bool whole = true;
                        // The row is tested in full before any of it is marked. Marking while
                        // testing would take cells from later rectangles when the row turns out to
                        // be broken.
                        for (int32_t across = 0; across <= last - column && whole; ++across)
                            whole = solid[start + across] && !visited[start + across];
                        if (!whole)
                            break;
                        for (int32_t across = 0; across <= last - column; ++across)
                            visited[start + across] = true;
                    }
                    ++rectangles;
                    // The loop's own increment then continues with the first cell after the run.
                    column = last;
                }
            }
            // The count must look used, or the compiler could drop the scan.
            benchmark::DoNotOptimize(rectangles);
        }
    }

    // The measured run comes first and its reference second. The names must match the
    // registrations in main; one memcpy run is the reference for both mesh builds.
    const char* const kPairs[][2] = {
        { "TileSystemGetTileOrNull", "ScriptArrayRead" },
        { "BulkPaint", "StorePreparedRecords" },
        { "ChunkMeshSharedRebuild", "ChunkMeshBytesMemcpy" },
        { "ChunkMeshExactRebuild", "ChunkMeshBytesMemcpy" },
        { "FloodFillEmptyMap", "FloodFillBoolGrid" },
        { "ReduceCollidersSolidMap", "GreedyRectanglesBoolGrid" },
    };
}

TARVO_BENCHMARK_PROGRAM(TileMapBenchmarks)
{
    InstallRegistrationLists();
    // The graphics module's callbacks are passed as a function for the start-up to call. Classes
    // and internal calls are registered before any script object is made.
    StartScriptComponentBenchmark(argc, argv, KitTexts::kGameImage, &RegisterGfxDeviceModuleCallbacks);
    RegisterAllInternalCalls();
    RegisterTileMapKitClasses();
    ScriptRegistration r("TileMapBenchmarks.dll");
    r.Class<PlainBrush>("TileMapBenchmarks", "PlainBrush");
    // The script assets are created before the first component or brush of these classes.
    for (const ScriptClass* klass : { TileSystem::StaticClass(), Chunk::StaticClass(), ChunkMesh::StaticClass(), PlainBrush::StaticClass() })
        MonoScript::CreateForClass(klass);
    // Emptied chunks go at once, as outside play mode.
    KitPlayMode::Override(false, false);

    // The plain brush must exist before the maps are painted, and the benchmarks and the flood
    // fill's arguments use it later.
    s_Brush = TE::ScriptableObject::CreateInstance<PlainBrush>();
    s_Brush->tileFlags = TileFlag::kSolid;
    s_ReadMap = MakeMap("ReadMap", kReadSide);
    // One bulk edit around the 65,536 paints puts off the closing work to a single scan.
    s_ReadMap->BeginBulkEdit();
    for (int32_t row = 0; row < kReadSide; ++row)
        for (int32_t column = 0; column < kReadSide; ++column)
            s_Brush->Paint(s_ReadMap.Get(), row, column);
    s_ReadMap->EndBulkEdit();
    // The array is taken after the painting has ended, so it refers to the finished records and
    // both read benchmarks visit the same tiles.
    s_ReadArray = s_ReadMap->GetAllTiles();
    // BulkPaint and StorePreparedRecords share this map; each resets it before a pass, so their
    // order does not matter.
    s_PaintMap = MakeMap("PaintMap", kPaintSide);
    s_FillMap = MakeMap("FillMap", kReadSide);
    s_ChunkMesh = MakeProceduralChunk();
    // A second brush carries the static flag, so the one used by the other benchmarks keeps its
    // own settings.
    Ref<PlainBrush> staticBrush = TE::ScriptableObject::CreateInstance<PlainBrush>();
    staticBrush->tileFlags = TileFlag::kSolid;
    staticBrush->isStatic = true;
    s_SolidMap = MakeMap("SolidMap", kPaintSide);
    s_SolidMap->BeginBulkEdit();
    for (int32_t row = 0; row < kPaintSide; ++row)
        for (int32_t column = 0; column < kPaintSide; ++column)
            staticBrush->Paint(s_SolidMap.Get(), row, column);
    s_SolidMap->EndBulkEdit();
    // The tiles painted above have no collider of their own. This setting gives the Solid ones a
    // box for the reduction to merge; without it the scan would have nothing to join.
    s_SolidMap->get_ReducerSettings()->solidTileColliders = true;

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("TileSystemGetTileOrNull", TileSystemGetTileOrNull);
    benchmark::RegisterBenchmark("ScriptArrayRead", ScriptArrayRead);
    benchmark::RegisterBenchmark("BulkPaint", BulkPaint);
    benchmark::RegisterBenchmark("StorePreparedRecords", StorePreparedRecords);
    benchmark::RegisterBenchmark("ChunkMeshSharedRebuild", ChunkMeshSharedRebuild);
    benchmark::RegisterBenchmark("ChunkMeshExactRebuild", ChunkMeshExactRebuild);
    benchmark::RegisterBenchmark("ChunkMeshBytesMemcpy", ChunkMeshBytesMemcpy);
    benchmark::RegisterBenchmark("FloodFillEmptyMap", FloodFillEmptyMap);
    benchmark::RegisterBenchmark("FloodFillBoolGrid", FloodFillBoolGrid);
    benchmark::RegisterBenchmark("ReduceCollidersSolidMap", ReduceCollidersSolidMap);
    benchmark::RegisterBenchmark("GreedyRectanglesBoolGrid", GreedyRectanglesBoolGrid);
    RatioReporter reporter;
    // The maps, brushes and mesh are complete at this point, so a filter that selects only some of
    // the runs still finds its data ready.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("Ratios (lower is faster):", kPairs);
    benchmark::Shutdown();
    return 0;
}
