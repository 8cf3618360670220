// The UI toolkit's graphics beside native loops over the same canvas, in the
// same run. One pointer raycast over an Overlay canvas of 1000 raycast-target
// quads three levels deep, 10 of them under the pointer (the graphic
// raycaster: the culled, depth and point-in-rectangle tests, each graphic's
// own filter walk and the depth sort), beside a loop over the same canvas
// renderers and rect transforms making the culled, depth and containment
// tests through the native functions with the same sort; the script bytes
// allocated per raycast are printed (0 in the steady state). And one
// PreRender pass over 1000 dirtied quads (the rebuild registry, each
// graphic's quad through the vertex helper into the work mesh, handed to its
// renderer), beside a loop that writes the same four vertices and six
// indices per quad into one mesh and hands it to the same renderers. Ratios
// of time follow.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/UI/Batching/CanvasBatchBuild.h"
#include "Runtime/UI/Batching/CanvasBatchTestSupport.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Events/EventInfo.h"
#include "Scripts/UI/Events/GraphicRaycaster.h"
#include "Scripts/UI/Events/RaycastResult.h"
#include "Scripts/UI/UIScriptRegistration.h"

namespace
{
namespace TE = TarvoEngine;

// The same image name is given to the class macro, the engine start and the script registration,
// so a change here reaches all three together.
constexpr const char* kBenchImage = "UIGraphicBenchmarks.dll";
// Besides shaping the canvas, this is the number of hits BuildCanvas expects, because one quad per
// group is left under the pointer. The benchmark names carry the total of 10 * 100 = 1000, so they
// need changing along with these counts.
constexpr int32_t kGroups = 10;
constexpr int32_t kQuadsPerGroup = 100;
constexpr int32_t kQuads = kGroups * kQuadsPerGroup;
constexpr float kQuadSide = 10.0f;
const TE::Vector2 kPointer(2.0f, 2.0f);

// Gives the canvas a fixed screen size, so the layout does not depend on the machine's display.
class BenchScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 1136; }
    int32_t GetHeight() const override { return 640; }
};

// The quad graphic, through the vertex helper.
class BenchQuad : public TarvoUI::Graphic
{
    TARVO_CLASS_NAMED(BenchQuad, TarvoUI::Graphic, "BenchQuad", "UIGraphicBenchmarks", kBenchImage)
public:
    void Ctor() { m_UseLegacyMeshGeneration = false; }
};

// Goes from a script object to the native object behind its wrapper. The cast is unchecked, so the
// caller must name the native class that really belongs to the wrapper. The result is a plain
// pointer without ownership.
template<class T>
T* NativeOf(const Ref<TE::Object>& object)
{
    return static_cast<T*>(Scripting::GetWrapperNativePtr(ToScriptingObject(object.GetObject())));
}

// BuildCanvas fills this shared state once and the benchmarks read it. Entry i of s_Quads,
// s_Renderers and s_Rects belongs to the same quad, and the native loops rely on that pairing when
// they test or draw renderer i with rect i.
StaticRef<Array<Ref<BenchQuad>>> s_Quads;
StaticRef<TarvoUI::GraphicRaycaster> s_Raycaster;
StaticRef<TarvoUI::PointerEventInfo> s_Pointer;
StaticRef<List<TarvoUI::RaycastResult>> s_Results;
UI::Canvas* s_Canvas = nullptr;
std::vector<UI::CanvasRenderer*> s_Renderers;
std::vector<RectTransform*> s_Rects;
// Written at the end of ScriptRaycast1000 and printed by the program afterwards. The library may
// call a benchmark function several times while it settles the iteration count, so the value is
// that of the last call. It stays 0 when a filter leaves that benchmark out.
double s_BytesPerRaycast = 0;

// The canvas, ten groups of ten sub-groups of ten quads on a grid 12 apart;
// the first quad of every sub-group sits under the pointer instead. The
// canvas is batched once, so every renderer has its depth.
bool BuildCanvas()
{
    Ref<TE::GameObject> root = New<TE::GameObject>(String::NewFromUTF8("Canvas"));
    root->AddComponent<TE::RectTransform>();
    Ref<TE::Canvas> canvas = root->AddComponent<TE::Canvas>();
    s_Canvas = NativeOf<UI::Canvas>(canvas);
    s_Canvas->SetStoredRenderMode(UI::kCanvasOverlay);
    s_Raycaster = root->AddComponent<TarvoUI::GraphicRaycaster>();
    s_Quads = Array<Ref<BenchQuad>>::New(kQuads);
    int32_t index = 0;
    for (int32_t g = 0; g < kGroups; ++g)
    {
        Ref<TE::GameObject> group = New<TE::GameObject>(String::NewFromUTF8("Group"));
        group->AddComponent<TE::RectTransform>()->SetParent(root->get_transform(), false);
        for (int32_t s = 0; s < kQuadsPerGroup / 10; ++s)
        {
            Ref<TE::GameObject> sub = New<TE::GameObject>(String::NewFromUTF8("Row"));
            sub->AddComponent<TE::RectTransform>()->SetParent(group->get_transform(), false);
            // The index runs on across all three loops, from 0 to 999, and selects both the array
            // slot and the grid cell.
            for (int32_t q = 0; q < 10; ++q, ++index)
            {
                Ref<TE::GameObject> quad = New<TE::GameObject>(String::NewFromUTF8("Quad"));
                Ref<TE::RectTransform> rect = quad->AddComponent<TE::RectTransform>();
                quad->AddComponent<TE::CanvasRenderer>();
                rect->SetParent(sub->get_transform(), false);
                rect->set_sizeDelta(TE::Vector2(kQuadSide, kQuadSide));
                // Only the first quad of a group's first row skips this and keeps its default
                // position, which makes one quad per group and ten in all. The others go on a grid
                // 60 wide: index 1 lands at (112, 100), index 60 at (100, 112) and index 999 at
                // (568, 292). A step of 12 against a side of 10 leaves gaps of 2.
                if (q != 0 || s != 0)
                    rect->set_anchoredPosition(TE::Vector2(100.0f + 12.0f * float(index % 60), 100.0f + 12.0f * float(index / 60)));
                s_Quads.Get()->Set(index, quad->AddComponent<BenchQuad>());
                s_Renderers.push_back(NativeOf<UI::CanvasRenderer>(quad->GetComponent<TE::CanvasRenderer>()));
                s_Rects.push_back(NativeOf<RectTransform>(rect));
            }
        }
    }
    // The order of these steps matters. The registry pass first gives the renderers their meshes,
    // the batch update then works on them, and the wait ends before the depths are read by the
    // raycast and the check below.
    TarvoUI::CanvasRebuildRegistry::get_instance()->PerformUpdate();
    s_Canvas->UpdateBatches();
    UI::WaitForCanvasBatches(s_Canvas->GetBatchData());
    s_Pointer = New<TarvoUI::PointerEventInfo>(Ref<TarvoUI::EventSystem>());
    s_Pointer.Get()->position = kPointer;
    s_Results = New<List<TarvoUI::RaycastResult>>();
    // This first raycast is outside the measured loops. It serves as the check that the canvas is
    // usable: exactly ten hits, and a positive depth on quad 1, which is not under the pointer.
    // Any other outcome keeps the benchmarks from being registered.
    s_Raycaster.Get()->Raycast(s_Pointer.Get(), s_Results.Get());
    return s_Results.Get()->get_Count() == kGroups && s_Renderers[1]->GetAbsoluteDepth() > 0;
}

void ScriptRaycast1000(benchmark::State& state)
{
    // The references are taken from the statics once, so the loop does not pay for fetching them.
    const Ref<TarvoUI::GraphicRaycaster> raycaster = s_Raycaster;
    const Ref<TarvoUI::PointerEventInfo> pointer = s_Pointer;
    const Ref<List<TarvoUI::RaycastResult>> results = s_Results;
    int64_t raycasts = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        results->Clear();
        // Read after Clear, so the difference covers the raycast call alone. The differences are
        // summed over the run and averaged at the end; 3200 bytes over 100 raycasts would give
        // 32.0.
        const size_t before = ScriptRuntime::GetBytesInUse();
        raycaster->Raycast(pointer, results);
        bytes += ScriptRuntime::GetBytesInUse() - before;
        ++raycasts;
        benchmark::DoNotOptimize(results->get_Count());
    }
    s_BytesPerRaycast = raycasts > 0 ? double(bytes) / double(raycasts) : 0;
}

void NativeRaycast1000(benchmark::State& state)
{
    const Vector2f point(kPointer.x, kPointer.y);
    std::vector<UI::CanvasRenderer*> hits;
    // Room for every quad is reserved up front, so adding hits never reallocates inside the timed
    // loop.
    hits.reserve(size_t(kQuads));
    for (auto _ : state)
    {
        hits.clear();
        for (size_t i = 0; i < s_Renderers.size(); ++i)
        {
            UI::CanvasRenderer* renderer = s_Renderers[i];
            // The two cheap tests come before the containment test. A depth of -1 marks a renderer
            // without a place in the batches, so it cannot be hit.
            if (renderer->GetCull() || renderer->GetAbsoluteDepth() == -1)
                continue;
            if (!RectTransformUtility::RectangleContainsScreenPoint(point, s_Rects[i], nullptr))
                continue;
            hits.push_back(renderer);
        }
        // Sorts the highest depth to the front. Being stable, it keeps renderers of equal depth in
        // canvas order: depths 4, 9, 9 become 9, 9, 4 with the two nines in their former order.
        std::stable_sort(hits.begin(), hits.end(), [](UI::CanvasRenderer* a, UI::CanvasRenderer* b) { return a->GetAbsoluteDepth() > b->GetAbsoluteDepth(); });
        benchmark::DoNotOptimize(hits.data());
    }
}

void ScriptPreRender1000(benchmark::State& state)
{
    const Ref<Array<Ref<BenchQuad>>> quads = s_Quads;
    const Ref<TarvoUI::CanvasRebuildRegistry> registry = TarvoUI::CanvasRebuildRegistry::get_instance();
    for (auto _ : state)
    {
        // Marking the quads dirty is needed before every pass, since a pass without dirty graphics
        // has nothing to rebuild. It is kept out of the measured time, which covers PerformUpdate
        // only.
        state.PauseTiming();
        for (Ref<BenchQuad> quad : quads)
            quad->SetVerticesDirty();
        state.ResumeTiming();
        registry->PerformUpdate();
    }
}

void NativePreRender1000(benchmark::State& state)
{
    // One mesh is produced before the loop and refilled for every renderer, so creating it is not
    // part of the measured time.
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    const ColorRGBA32 colors[4] = { ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
        ColorRGBA32(255, 255, 255, 255) };
    // Two floats per vertex, giving (0, 0), (0, 1), (1, 1) and (1, 0). This corner order must
    // match the positions built in the loop, and the indices split the quad along the diagonal
    // from corner 0 to corner 2.
    const float uv0[8] = { 0, 0, 0, 1, 1, 1, 1, 0 };
    const float zero[8] = {};
    const Vector3f normals[4] = { Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1) };
    const Vector4f tangents[4] = { Vector4f(1, 0, 0, -1), Vector4f(1, 0, 0, -1), Vector4f(1, 0, 0, -1), Vector4f(1, 0, 0, -1) };
    const uint16_t indices[6] = { 0, 1, 2, 2, 3, 0 };
    for (auto _ : state)
    {
        for (size_t i = 0; i < s_Renderers.size(); ++i)
        {
            const Rectf& r = s_Rects[i]->GetRect();
            // Runs from the low corner up, across and down again. A rect at (-5, -5) with sides of
            // 10 gives (-5, -5), (-5, 5), (5, 5) and (5, -5).
            const Vector3f positions[4] = { Vector3f(r.x, r.y, 0), Vector3f(r.x, r.y + r.height, 0), Vector3f(r.x + r.width, r.y + r.height, 0),
                Vector3f(r.x + r.width, r.y, 0) };
            // The mesh still holds the previous quad, so it is emptied before the new data goes
            // in. Bounds are recalculated once the positions are set, and before the renderer
            // receives the mesh.
            mesh->Clear(true);
            mesh->SetVertices(positions, 4);
            mesh->SetColors32(colors, 4);
            mesh->SetUVs(0, uv0, 2, 4);
            for (int32_t set = 1; set < 4; ++set)
                mesh->SetUVs(set, zero, 2, 4);
            mesh->SetNormals(normals, 4);
            mesh->SetTangents(tangents, 4);
            mesh->SetSubMeshCount(1, false);
            mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles, false);
            mesh->RecalculateBounds();
            s_Renderers[i]->SetMesh(mesh);
        }
    }
}
}

TARVO_BENCHMARK_PROGRAM(UIGraphicBenchmarks)
{
    InstallRegistrationLists();
    StartScriptComponentBenchmark(argc, argv, kBenchImage);
    RegisterAllInternalCalls();
    const int32_t uiErrors = RegisterUIScriptClasses();
    ScriptRegistration r(kBenchImage);
    r.Class<BenchQuad>("UIGraphicBenchmarks", "BenchQuad");
    // Either registration failing ends the program here, before any component of these classes is
    // created.
    if (uiErrors != 0 || r.GetErrorCount() != 0)
    {
        std::fprintf(stderr, "the UI classes were refused\n");
        return 1;
    }
    MonoScript::CreateForClass(BenchQuad::StaticClass());
    BenchScreen screen;
    // The manager is a local object, so the global pointer to it is reset to null before this
    // function returns.
    SetScreenManager(&screen);
    ScopedCanvasMappingDevice device;
    ScriptFrameScope frame;
    const bool made = BuildCanvas();
    // A failed check does not end the program. The library still starts and shuts down, but no
    // benchmark of this file is registered and no ratios are printed.
    if (!made)
        std::printf("The canvas did not batch or the raycast did not find its %d quads; nothing is measured.\n", kGroups);
    benchmark::Initialize(&argc, argv);
    if (made)
    {
        // The raycasts are registered ahead of the PreRender runs, so in the default order they
        // work on the canvas as BuildCanvas left it, before NativePreRender1000 replaces the
        // renderers' meshes. PrintTimeRatio looks the results up by these same names.
        benchmark::RegisterBenchmark("ScriptRaycast1000", ScriptRaycast1000);
        benchmark::RegisterBenchmark("NativeRaycast1000", NativeRaycast1000);
        benchmark::RegisterBenchmark("ScriptPreRender1000", ScriptPreRender1000);
        benchmark::RegisterBenchmark("NativePreRender1000", NativePreRender1000);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (made)
    {
        std::printf("\nRatio of time (lower is faster):\n");
        PrintTimeRatio(reporter, "ScriptRaycast1000", "NativeRaycast1000");
        PrintTimeRatio(reporter, "ScriptPreRender1000", "NativePreRender1000");
        std::printf("Script bytes allocated per raycast: %.1f\n", s_BytesPerRaycast);
    }
    benchmark::Shutdown();
    // Waits for batch work while the mapping device still exists, as that is a local destroyed on
    // return. The pointer is set early in BuildCanvas, so this also covers a canvas that failed
    // its check.
    if (s_Canvas != nullptr)
        UI::WaitForCanvasBatches(s_Canvas->GetBatchData());
    SetScreenManager(nullptr);
    return 0;
}
