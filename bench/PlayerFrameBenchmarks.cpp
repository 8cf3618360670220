// One whole player frame on the OpenGL ES device over a headless context at
// 1136 × 640: an orthographic camera clearing to a colour and 500 mesh quads
// of one material (dynamic batching on), culled, batched and drawn by the
// render manager and the forward loop through the player's frame step;
// beside raw OpenGL ES drawing the same quads in one draw from one buffer
// with the same program. Both wait for the GPU (glFinish) every iteration.
// The ratio is printed after the runs.
#include <benchmark/benchmark.h>
#include <GLES3/gl32.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/PlayerFrameBench.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
using namespace player_frame;

const int32_t kFrameQuads = 500;

// Quad i of a 25 × 20 grid over clip space (the fixture program draws
// positions unchanged), at depth 0.
void FrameQuadCorners(int32_t i, float* xyz)
{
    const float w = 2.0f / 25.0f, h = 2.0f / 20.0f;
    const float x = -1.0f + float(i % 25) * w, y = -1.0f + float(i / 25) * h;
    const float corners[12] = { x, y, 0, x + w * 0.8f, y, 0, x + w * 0.8f, y + h * 0.8f, 0, x, y + h * 0.8f, 0 };
    std::copy(corners, corners + 12, xyz);
}

struct FrameScene
{
    bool Make()
    {
        if (!target.Make())
            return false;
        device = target.device;
        SerializedShader form;
        const float white[4] = { 1, 1, 1, 1 };
        BuildOnePassShaderForm(form, "Bench/FrameQuad", "P", 4, kNoProgramBlobIndex, white);
        Shader* shader = MakeBakedShader(form, "Bench/FrameQuad");
        if (shader == nullptr)
            return false;
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetColor(Varnith::MakeFastPropertyName("_Color"), ColorRGBAf(1, 0.5f, 0, 1));
        for (int32_t i = 0; i < kFrameQuads; ++i)
        {
            Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
            mesh->Reset();
            mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
            float xyz[12];
            FrameQuadCorners(i, xyz);
            mesh->SetVertices(reinterpret_cast<const Vector3f*>(xyz), 4);
            const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
            mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles);
            GameObject* quad = CreateGameObject("Quad", { "Transform", "MeshFilter", "MeshRenderer" });
            static_cast<MeshFilter*>(quad->FindComponentOfType(MeshFilter::GetStaticTypeRecord()))->SetSharedMesh(mesh->GetInstanceID());
            MeshRenderer& renderer = *static_cast<MeshRenderer*>(quad->FindComponentOfType(MeshRenderer::GetStaticTypeRecord()));
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(PPtr<Material>(material->GetInstanceID()), 0);
        }
        AddFrameCamera(ColorRGBAf(0, 0, 0.5f, 1));
        return MakeRawDraw(*material);
    }

    // The same quads in one buffer, drawn with the material's program.
    bool MakeRawDraw(Material& material)
    {
        std::vector<float> vertices(size_t(kFrameQuads) * 12);
        std::vector<uint16_t> indices;
        for (int32_t i = 0; i < kFrameQuads; ++i)
        {
            FrameQuadCorners(i, &vertices[size_t(i) * 12]);
            const uint16_t base = uint16_t(i * 4);
            for (uint16_t corner : { 0, 1, 2, 0, 2, 3 })
                indices.push_back(uint16_t(base + corner));
        }
        rawVertices = device->CreateBuffer(GfxBufferDesc{ vertices.size() * sizeof(float), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 12 }, vertices.data(), 0);
        rawIndices = device->CreateBuffer(GfxBufferDesc{ indices.size() * sizeof(uint16_t), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 }, indices.data(), 0);
        VertexChannelLayout layout;
        memset(&layout, 0, sizeof(layout));
        layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 3 };
        rawDeclaration = device->GetVertexDeclaration(layout);
        ShaderPassContext context;
        context.CopyFrom(*ShaderPassContext::GetGlobal());
        rawChannels = static_cast<int32_t>(material.SetPass(0, context));
        return rawChannels >= 0 && rawVertices != nullptr && rawIndices != nullptr;
    }

    void DrawRaw()
    {
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0.5f, 1), 1.0f, 0);
        const VertexStreamSource stream{ rawVertices, 12 };
        const DrawBuffersRange range{ kPrimitiveTriangles, 0, uint32_t(kFrameQuads * 6), 0, 0, uint32_t(kFrameQuads * 4), 1 };
        device->DrawIndexedStreams(rawIndices, &stream, 1, &range, 1, rawDeclaration, uint32_t(rawChannels));
    }

    FrameTarget target;
    GfxDeviceGLES* device = nullptr;
    GfxBuffer* rawVertices = nullptr;
    GfxBuffer* rawIndices = nullptr;
    VertexDeclaration* rawDeclaration = nullptr;
    int32_t rawChannels = -1;
};

FrameScene s_Frame;

// One frame drawn, and the first quad's colour where it should be.
bool FrameDrawsTheQuads()
{
    PlayerRenderAllDisplays(false);
    glFinish();
    const ColorRGBA32 pixel = s_Frame.target.Pixel(18, 12);
    return pixel.r == 255 && pixel.g >= 126 && pixel.g <= 129 && pixel.b == 0;
}

void RawDraw(benchmark::State& state)
{
    for (auto _ : state)
    {
        s_Frame.DrawRaw();
        glFinish();
    }
}
}

TARVO_BENCHMARK_PROGRAM(PlayerFrameBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, RegisterFrameModules);
    const bool made = s_Frame.Make() && FrameDrawsTheQuads();
    if (!made)
        printf("The headless OpenGL ES device or the frame's scene could not be made, or the frame drew no quad; nothing is measured.\n");
    benchmark::Initialize(&argc, argv);
    if (made)
    {
        benchmark::RegisterBenchmark("PlayerFrame/500", RunPlayerFrames)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RawDraw/500", RawDraw)->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (made)
    {
        printf("\nRatio of time (lower is faster):\n");
        PrintTimeRatio(reporter, "PlayerFrame/500", "RawDraw/500");
    }
    benchmark::Shutdown();
    return 0;
}
