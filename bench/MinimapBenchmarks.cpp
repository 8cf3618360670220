// The minimap picture beside filling the same pixels natively, in the same
// run: MinimapTexture.Generate on a painted 256 x 256 map (walls round the
// edge and in a grid, floor between, some flagged tiles), texture included,
// beside making the same texture, filling the same Color32 array from a
// native grid of the cells' colours and uploading it the same way. Each
// pass destroys its texture. Ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/GameScriptRegistration.h"
#include "Scripts/Game/Minimap/MinimapTexture.h"
#include "Scripts/Kits/Camera2D/Camera2DKitRegistration.h"
#include "Scripts/Kits/Input/InputKitRegistration.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/ChunkMesh.h"
#include "Scripts/Kits/TileMap/TileMapKitRegistration.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace
{
    using namespace TileMapKit;
    namespace TE = TarvoEngine;

    // Compares making a minimap picture through the game's script class with writing the same
    // pixels by hand. PaintMap runs once before the benchmarks and records each cell twice: as a
    // tile in the map, which the script side reads, and as a small kind number in s_Cells, which
    // the native side reads. Both must describe the same cells for the ratio to mean anything.
    // Each pass creates, fills and destroys a texture within the timing.
    constexpr int32_t kSide = 256;
    // The padded side, rounded up to a power of two.
    constexpr int32_t kTextureSide = 512;
    // Empty pixels on each side of the map: 256 + 2 * 10 = 276, which is why the texture side is
    // 512 and not 256.
    constexpr int32_t kBorder = 10;

    // Set by PaintMap and read by MinimapGenerate, so the map has to be painted before the
    // benchmarks run.
    StaticRef<TileSystem> s_Map;
    // 0 empty, 1 floor, 2 wall, 3 flagged floor; row-major, row 0 at the top.
    std::vector<uint8_t> s_Cells;

    // Decides a cell from its position alone, so each run paints the same map. The order of the
    // tests matters: walls win over holes, and holes over floor. Row 16, column 5 is a wall;
    // column 4 is a gap in that wall, and as 116 % 11 = 6 and 20 % 5 = 0 it becomes flagged floor.
    // Row 1, column 4 gives 11 % 11 = 0 and stays empty.
    uint8_t CellKind(int32_t row, int32_t column)
    {
        if (row == 0 || column == 0 || row == kSide - 1 || column == kSide - 1 || (row % 16 == 0 && column % 4 != 0))
            return 2;
        if ((row * 7 + column) % 11 == 0)
            return 0;
        return (row + column) % 5 == 0 ? 3 : 1;
    }

    void PaintMap()
    {
        Ref<TE::GameObject> holder = New<TE::GameObject>(String::NewFromUTF8("MinimapBenchMap"));
        s_Map = holder->AddComponent<TileSystem>();
        s_Map->Initialize(kSide, kSide, 32, 32, TE::Vector3(1, 1, 1));
        s_Cells.resize(size_t(kSide) * kSide);
        // Brackets all 65536 cells as one edit; the matching EndBulkEdit comes after the last
        // SetTile.
        s_Map->BeginBulkEdit();
        for (int32_t row = 0; row < kSide; ++row)
            for (int32_t column = 0; column < kSide; ++column)
            {
                const uint8_t kind = CellKind(row, column);
                // Stored before the empty check, so the native grid has an entry for holes too,
                // although the map gets no tile there.
                s_Cells[size_t(row) * kSide + column] = kind;
                if (kind == 0)
                    continue;
                Ref<TileData> tile = New<TileData>();
                // Every tile is marked as painted; walls add the solid flag and flagged floor adds
                // a user flag, while plain floor has nothing more.
                tile->flags = TileFlag::kPainted | (kind == 2 ? TileFlag::kSolid : 0) | (kind == 3 ? int32_t(TileFlag::UserFlagBit(2)) : 0);
                s_Map->SetTile(row, column, tile);
            }
        s_Map->EndBulkEdit();
    }

    void MinimapGenerate(benchmark::State& state)
    {
        for (auto _ : state)
        {
            Ref<TarvoGame::MinimapTexture> picture = New<TarvoGame::MinimapTexture>(s_Map.Get());
            picture->Generate();
            // Destroying the texture is timed on both sides. Without it, each pass would leave
            // another 512 x 512 texture behind.
            TE::Object::DestroyImmediate(picture->get_Texture());
        }
    }

    // The default settings' colours: black, white walls, one grey.
    void NativeColorFill(benchmark::State& state)
    {
        // Indexed by the cell kind, so the order must follow the numbering of s_Cells. Kinds 1 and
        // 3 share a grey: flagged floor looks like plain floor here.
        const TE::Color32 colours[4] = { TE::Color32(0, 0, 0, 255), TE::Color32(127, 127, 127, 255), TE::Color32(255, 255, 255, 255), TE::Color32(127, 127, 127, 255) };
        for (auto _ : state)
        {
            Ref<TE::Texture2D> texture = New<TE::Texture2D>(kTextureSide, kTextureSide, 5, false);
            texture->set_filterMode(TE::FilterMode::Point);
            texture->set_wrapMode(TE::TextureWrapMode::Clamp);
            Ref<Array<TE::Color32>> pixels = Array<TE::Color32>::New(int64_t(kTextureSide) * kTextureSide);
            // Points into the array's own storage, so it may be used only while pixels keeps the
            // array alive.
            TE::Color32* out = &(*pixels)[0];
            // Blackens the whole texture first, including the border and the padding up to 512,
            // which the cell loop never reaches.
            for (int64_t i = 0; i < pixels->GetLength(); ++i)
                out[i] = colours[0];
            for (int32_t row = 0; row < kSide; ++row)
            {
                // Flips the rows, as row 0 is the top of the map but the highest line written. Row
                // 0 starts at pixel (265 * 512) + 10 = 135690, and row 255 at 10 * 512 + 10 =
                // 5130.
                TE::Color32* line = out + int64_t(kBorder + kSide - 1 - row) * kTextureSide + kBorder;
                const uint8_t* cells = &s_Cells[size_t(row) * kSide];
                for (int32_t column = 0; column < kSide; ++column)
                    if (cells[column] != 0)
                        line[column] = colours[cells[column]];
            }
            texture->SetPixels32(pixels);
            texture->Apply(false, false);
            TE::Object::DestroyImmediate(texture);
        }
    }

    // Measured name first, reference second; both must equal the names registered below.
    const char* const kPairs[][2] = { { "MinimapGenerate", "NativeColorFill" } };
}

TARVO_BENCHMARK_PROGRAM(MinimapBenchmarks)
{
    InstallRegistrationLists();
    StartScriptComponentBenchmark(argc, argv, KitTexts::kGameImage, &RegisterGfxDeviceModuleCallbacks);
    RegisterAllInternalCalls();
    RegisterTileMapKitClasses();
    RegisterInputKitClasses();
    RegisterCamera2DKitClasses();
    // Stops before any map is painted if the level classes cannot be registered, and returns a
    // failure code.
    if (RegisterGameLevelClasses() != 0)
    {
        std::fprintf(stderr, "the game's level classes were refused\n");
        return 1;
    }
    // Done before PaintMap, which adds a TileSystem component and paints tiles into it.
    for (const ScriptClass* klass : { TileSystem::StaticClass(), Chunk::StaticClass(), ChunkMesh::StaticClass() })
        MonoScript::CreateForClass(klass);
    KitPlayMode::Override(false, false);
    PaintMap();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("MinimapGenerate", MinimapGenerate);
    benchmark::RegisterBenchmark("NativeColorFill", NativeColorFill);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("Ratios (lower is faster):", kPairs);
    benchmark::Shutdown();
    return 0;
}
