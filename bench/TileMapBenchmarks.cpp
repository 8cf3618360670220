// The tile map beside plain reads and writes, in the same run:
// GetTileOrNull over every cell of a painted 256 x 256 map beside reading the
// same records from a row-major script array; and painting 100 x 100 cells
// with a brush that makes no object, inside one bulk edit with its closing
// scan, beside storing 10,000 prepared records with SetTile. Ratios are
// printed at the end.
#include <benchmark/benchmark.h>
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/TileMapKitRegistration.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace
{
    using namespace TileMapKit;
    namespace TE = TarvoEngine;

    constexpr int32_t kReadSide = 256;
    constexpr int32_t kPaintSide = 100;
    constexpr int32_t kChunkSide = 30;

    // Paints solid tiles and makes no object.
    class PlainBrush : public Brush
    {
        TARVO_CLASS_NAMED(PlainBrush, Brush, "PlainBrush", "TileMapBenchmarks", "TileMapBenchmarks.dll")
    public:
        void PrepareTileData(const Ref<ITileContext>&, const Ref<TileData>&, int32_t) override {}
        void CreateTileObject(const Ref<ITileContext>&, const Ref<TileData>&) override {}
    };

    StaticRef<TileSystem> s_ReadMap;
    StaticRef<Array<Ref<TileData>>> s_ReadArray;
    StaticRef<TileSystem> s_PaintMap;
    StaticRef<PlainBrush> s_Brush;

    Ref<TileSystem> MakeMap(const char* name, int32_t side)
    {
        Ref<TE::GameObject> gameObject = New<TE::GameObject>(String::NewFromUTF8(name));
        Ref<TileSystem> system = gameObject->AddComponent<TileSystem>();
        system->Initialize(side, side, kChunkSide, kChunkSide, TE::Vector3(1, 1, 1));
        return system;
    }

    void TileSystemGetTileOrNull(benchmark::State& state)
    {
        const Ref<TileSystem> system = s_ReadMap;
        for (auto _ : state)
            for (int32_t row = 0; row < kReadSide; ++row)
                for (int32_t column = 0; column < kReadSide; ++column)
                    benchmark::DoNotOptimize(system->GetTileOrNull(row, column).GetObject());
    }

    void ScriptArrayRead(benchmark::State& state)
    {
        const Ref<Array<Ref<TileData>>> tiles = s_ReadArray;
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
            system->Reset(kPaintSide, kPaintSide, kChunkSide, kChunkSide, TE::Vector3(1, 1, 1));
            state.ResumeTiming();
            system->BeginBulkEdit();
            for (int32_t row = 0; row < kPaintSide; ++row)
                for (int32_t column = 0; column < kPaintSide; ++column)
                    brush->Paint(system, row, column);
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
            Ref<Array<Ref<TileData>>> prepared = Array<Ref<TileData>>::New(kPaintSide * kPaintSide);
            for (int32_t i = 0; i < prepared->GetLength(); ++i)
            {
                Ref<TileData> tile = New<TileData>();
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

    const char* const kPairs[][2] = {
        { "TileSystemGetTileOrNull", "ScriptArrayRead" },
        { "BulkPaint", "StorePreparedRecords" },
    };
}

int main(int argc, char** argv)
{
    StartScriptComponentBenchmark(argc, argv, KitTexts::kGameImage);
    RegisterAllInternalCalls();
    RegisterTileMapKitClasses();
    ScriptRegistration r("TileMapBenchmarks.dll");
    r.Class<PlainBrush>("TileMapBenchmarks", "PlainBrush");
    for (const ScriptClass* klass : { TileSystem::StaticClass(), Chunk::StaticClass(), PlainBrush::StaticClass() })
        MonoScript::CreateForClass(klass);
    // Emptied chunks go at once, as outside play mode.
    KitPlayMode::Override(false, false);

    s_Brush = TE::ScriptableObject::CreateInstance<PlainBrush>();
    s_Brush->tileFlags = TileFlag::kSolid;
    s_ReadMap = MakeMap("ReadMap", kReadSide);
    s_ReadMap->BeginBulkEdit();
    for (int32_t row = 0; row < kReadSide; ++row)
        for (int32_t column = 0; column < kReadSide; ++column)
            s_Brush->Paint(s_ReadMap.Get(), row, column);
    s_ReadMap->EndBulkEdit();
    s_ReadArray = s_ReadMap->GetAllTiles();
    s_PaintMap = MakeMap("PaintMap", kPaintSide);

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("TileSystemGetTileOrNull", TileSystemGetTileOrNull);
    benchmark::RegisterBenchmark("ScriptArrayRead", ScriptArrayRead);
    benchmark::RegisterBenchmark("BulkPaint", BulkPaint);
    benchmark::RegisterBenchmark("StorePreparedRecords", StorePreparedRecords);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("Ratios (lower is faster):", kPairs);
    benchmark::Shutdown();
    return 0;
}
