// The UI toolkit's image beside a native loop over the same canvas, in the
// same run. One PreRender pass over 1000 dirtied sliced images (the rebuild
// registry, each image's nine quads of its sprite's borders through the
// vertex helper into the work mesh, handed to its renderer), beside a loop
// that writes the same 36 vertices and 54 indices per image into one mesh
// and hands it to the same renderers. The ratio of time follows.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/UI/Batching/CanvasBatchTestSupport.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/UIScriptRegistration.h"

namespace
{
namespace TE = TarvoEngine;

constexpr const char* kImageBenchImage = "UIImageBenchmarks.dll";
constexpr int32_t kImageBenchCount = 1000;
// With a border of 8 on each side, a side of 40 leaves a centre of 24, so none of the nine quads
// collapses to zero width or height. The native loop uses the same border constant to place its
// inner grid lines.
constexpr float kImageBenchSide = 40.0f;
constexpr float kImageBenchBorder = 8.0f;

// A fixed screen size keeps the canvas the same on every machine.
class ImageBenchScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 1136; }
    int32_t GetHeight() const override { return 640; }
};

// The cast to T is unchecked, so T has to be the native class behind the given script object. The
// pointer returned does not own or keep alive what it points to.
template<class T>
T* ImageBenchNativeOf(const Ref<TE::Object>& object)
{
    return static_cast<T*>(Scripting::GetWrapperNativePtr(ToScriptingObject(object.GetObject())));
}

// Filled once by BuildImageBenchCanvas. The renderer and rect vectors grow together, one entry per
// image, so the native loop can use one index for both.
StaticRef<Array<Ref<TarvoUI::Image>>> s_ImageBenchImages;
UI::Canvas* s_ImageBenchCanvas = nullptr;
std::vector<UI::CanvasRenderer*> s_ImageBenchRenderers;
std::vector<RectTransform*> s_ImageBenchRects;

// A 32 x 32 sprite with an 8-pixel border at 100 pixels a unit, on a
// canvas of reference 100 pixels a unit, so every image's border is 8 units.
bool BuildImageBenchCanvas()
{
    Ref<TE::GameObject> root = New<TE::GameObject>(String::NewFromUTF8("Canvas"));
    root->AddComponent<TE::RectTransform>();
    s_ImageBenchCanvas = ImageBenchNativeOf<UI::Canvas>(root->AddComponent<TE::Canvas>());
    s_ImageBenchCanvas->SetStoredRenderMode(UI::kCanvasOverlay);
    Ref<TE::Texture2D> texture = New<TE::Texture2D>(32, 32, 4, false);
    // The sprite covers the whole 32-pixel texture, which puts the border lines at 8 / 32 = 0.25
    // and 24 / 32 = 0.75 of it. The native loop writes these fractions as constants, so a change
    // of texture size or border has to be repeated there.
    const Ref<TE::Sprite> sprite = TE::Sprite::Create(texture, TE::Rect(0, 0, 32, 32), TE::Vector2(0.5f, 0.5f), 100, 0, TE::SpriteMeshType::FullRect,
        TE::Vector4(kImageBenchBorder, kImageBenchBorder, kImageBenchBorder, kImageBenchBorder));
    s_ImageBenchImages = Array<Ref<TarvoUI::Image>>::New(kImageBenchCount);
    for (int32_t i = 0; i < kImageBenchCount; ++i)
    {
        Ref<TE::GameObject> object = New<TE::GameObject>(String::NewFromUTF8("Panel"));
        Ref<TE::RectTransform> rect = object->AddComponent<TE::RectTransform>();
        object->AddComponent<TE::CanvasRenderer>();
        rect->SetParent(root->get_transform(), false);
        rect->set_sizeDelta(TE::Vector2(kImageBenchSide, kImageBenchSide));
        // Places the images in 25 columns and 40 rows. Image 26 lands at (44, 14) and image 999 at
        // (1056, 546). Columns leave a gap of 4 between sides of 40, while rows only 14 apart
        // overlap.
        rect->set_anchoredPosition(TE::Vector2(float(i % 25) * 44.0f, float(i / 25) * 14.0f));
        Ref<TarvoUI::Image> image = object->AddComponent<TarvoUI::Image>();
        image->set_sprite(sprite);
        image->set_type(TarvoUI::ImageType::Sliced);
        s_ImageBenchImages.Get()->Set(i, image);
        s_ImageBenchRenderers.push_back(ImageBenchNativeOf<UI::CanvasRenderer>(object->GetComponent<TE::CanvasRenderer>()));
        s_ImageBenchRects.push_back(ImageBenchNativeOf<RectTransform>(rect));
    }
    // The sub-meshes exist only once the rebuild has run, so the pass comes before the check. The
    // last image stands for all of them, as they share sprite, type and size. Nine quads make 9 *
    // 4 = 36 vertices and 9 * 6 = 54 indices; an image drawn as one plain quad would show 4 and 6
    // and fail.
    TarvoUI::CanvasRebuildRegistry::get_instance()->PerformUpdate();
    const dynamic_array<SubMesh>& subMeshes = s_ImageBenchRenderers.back()->GetSubMeshes();
    return subMeshes.size() == 1 && subMeshes[0].vertexCount == 36 && subMeshes[0].indexCount == 54;
}

void ScriptSlicedPreRender1000(benchmark::State& state)
{
    const Ref<Array<Ref<TarvoUI::Image>>> images = s_ImageBenchImages;
    const Ref<TarvoUI::CanvasRebuildRegistry> registry = TarvoUI::CanvasRebuildRegistry::get_instance();
    for (auto _ : state)
    {
        // Dirtying the images is preparation for the pass and is not timed. Without it, every pass
        // after the first would find no image to rebuild.
        state.PauseTiming();
        for (Ref<TarvoUI::Image> image : images)
            image->SetVerticesDirty();
        state.ResumeTiming();
        registry->PerformUpdate();
    }
}

// The nine quads of a sliced rect: the corners of its 4 x 4 grid, the
// texture's border fractions as coordinates.
void NativeSlicedPreRender1000(benchmark::State& state)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    // Texture coordinates of the four grid lines, used for both axes because the border is equal
    // on all sides.
    const float uvSteps[4] = { 0, 0.25f, 0.75f, 1 };
    // The buffers are sized once for 36 vertices, with two floats per vertex in the coordinate
    // arrays, hence 72. Colours, normals, tangents and indices are the same for every image and
    // are prepared here, outside the timed loop.
    std::vector<Vector3f> positions(36);
    std::vector<ColorRGBA32> colors(36, ColorRGBA32(255, 255, 255, 255));
    std::vector<float> uv0(72), zero(72, 0.0f);
    std::vector<Vector3f> normals(36, Vector3f(0, 0, -1));
    std::vector<Vector4f> tangents(36, Vector4f(1, 0, 0, -1));
    std::vector<uint16_t> indices(54);
    // Quad q owns vertices 4q to 4q + 3 and index slots 6q to 6q + 5. For q = 2, the indices 8, 9,
    // 10, 10, 11, 8 go into slots 12 to 17. The casts are needed because the sums are computed as
    // int and braces do not allow narrowing.
    for (uint16_t q = 0; q < 9; ++q)
    {
        const uint16_t v = uint16_t(q * 4);
        const uint16_t quad[6] = { v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 3), v };
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    for (auto _ : state)
    {
        for (size_t i = 0; i < s_ImageBenchRenderers.size(); ++i)
        {
            const Rectf& r = s_ImageBenchRects[i]->GetRect();
            // The grid lines of this image's rect on each axis. For a rect starting at -20 with a
            // width of 40, they are -20, -12, 12 and 20.
            const float xs[4] = { r.x, r.x + kImageBenchBorder, r.x + r.width - kImageBenchBorder, r.x + r.width };
            const float ys[4] = { r.y, r.y + kImageBenchBorder, r.y + r.height - kImageBenchBorder, r.y + r.height };
            // Starts again at 0 for each image and reaches 36 after the nine cells, overwriting
            // all positions and coordinates of the image before.
            size_t vertex = 0;
            for (int32_t x = 0; x < 3; ++x)
                for (int32_t y = 0; y < 3; ++y)
                {
                    // Walks the cell's corners in the order the prepared indices expect. Cell (1,
                    // 2) gives (1, 2), (1, 3), (2, 3), (2, 2); on the lines above, its first
                    // corner lies at (-12, 12) with texture coordinates (0.25, 0.75).
                    const int32_t corners[4][2] = { { x, y }, { x, y + 1 }, { x + 1, y + 1 }, { x + 1, y } };
                    for (const auto& c : corners)
                    {
                        positions[vertex] = Vector3f(xs[c[0]], ys[c[1]], 0);
                        uv0[vertex * 2] = uvSteps[c[0]];
                        uv0[vertex * 2 + 1] = uvSteps[c[1]];
                        ++vertex;
                    }
                }
            // Clearing removes the previous image's data from the shared mesh. The remaining three
            // coordinate sets are filled with zeros, so all four sets are written for each image.
            mesh->Clear(true);
            mesh->SetVertices(positions.data(), 36);
            mesh->SetColors32(colors.data(), 36);
            mesh->SetUVs(0, uv0.data(), 2, 36);
            for (int32_t set = 1; set < 4; ++set)
                mesh->SetUVs(set, zero.data(), 2, 36);
            mesh->SetNormals(normals.data(), 36);
            mesh->SetTangents(tangents.data(), 36);
            mesh->SetSubMeshCount(1, false);
            mesh->SetIndices(indices.data(), 54, 0, kPrimitiveTriangles, false);
            mesh->RecalculateBounds();
            s_ImageBenchRenderers[i]->SetMesh(mesh);
        }
    }
}
}

TARVO_BENCHMARK_PROGRAM(UIImageBenchmarks)
{
    InstallRegistrationLists();
    StartScriptComponentBenchmark(argc, argv, kImageBenchImage);
    RegisterAllInternalCalls();
    // This program declares no script class of its own, so the toolkit's registration is the only
    // one to check before the canvas is built.
    if (RegisterUIScriptClasses() != 0)
    {
        std::fprintf(stderr, "the UI classes were refused\n");
        return 1;
    }
    ImageBenchScreen screen;
    SetScreenManager(&screen);
    ScopedCanvasMappingDevice device;
    ScriptFrameScope frame;
    const bool made = BuildImageBenchCanvas();
    // The program carries on without registering its benchmarks, so it reports no ratio for images
    // that were not sliced as expected.
    if (!made)
        std::printf("The sliced images did not give nine quads each; nothing is measured.\n");
    benchmark::Initialize(&argc, argv);
    if (made)
    {
        // The names must stay equal to those passed to PrintTimeRatio below, which finds the two
        // results by name.
        benchmark::RegisterBenchmark("ScriptSlicedPreRender1000", ScriptSlicedPreRender1000);
        benchmark::RegisterBenchmark("NativeSlicedPreRender1000", NativeSlicedPreRender1000);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (made)
    {
        std::printf("\nRatio of time (lower is faster):\n");
        PrintTimeRatio(reporter, "ScriptSlicedPreRender1000", "NativeSlicedPreRender1000");
    }
    benchmark::Shutdown();
    // The screen object is local to this function, so the global pointer is cleared before the
    // object goes out of scope.
    SetScreenManager(nullptr);
    return 0;
}
