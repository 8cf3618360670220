// One directional light's shadow map of 500 mesh casters on the OpenGL ES
// device over a headless context, the quality level asking for four
// cascades: the player's frame step culls the casters and the lighting
// module prepares the map's job and draws it (the time measured is that of
// the light's StartShadowMapJob and RenderShadowMapFromJob, waiting for the
// GPU); beside a plain loop drawing the same 500 quads once per cascade the
// map was given, one tile each, with the same depth-only caster program and
// fixed matrices into a depth target of the same size. Cascades need the
// screen-space shadow collector, which this device's caps do not offer (no
// depth-compare sampling), so here the map has one. The ratio is printed
// after the runs.
#include <benchmark/benchmark.h>
#include <GLES3/gl32.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Shadows/ShadowMapJob.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/PlayerFrameBench.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
using namespace player_frame;
using Clock = std::chrono::steady_clock;

const int32_t kCasters = 500;
const int32_t kCascades = 4;
// The lit sprite's passes: forward base, forward add, shadow caster.
const int32_t kCasterPass = 2;

// Times the light's shadow-map work of each frame, the GPU included.
class TimedLightingModule : public LightingModule
{
public:
    void* StartShadowMapJob(const void* light, const RenderLoopContext& context, const MinMaxAABB& receiverBounds) override
    {
        const Clock::time_point start = Clock::now();
        void* job = LightingModule::StartShadowMapJob(light, context, receiverBounds);
        if (job != nullptr)
        {
            const ShadowMapJobHeader& header = *static_cast<ShadowMapJobHeader*>(job);
            width = header.width;
            height = header.height;
            format = header.format;
        }
        elapsed += Clock::now() - start;
        return job;
    }

    bool RenderShadowMapFromJob(void* job, ShadowMapData& map) override
    {
        const Clock::time_point start = Clock::now();
        const bool drawn = LightingModule::RenderShadowMapFromJob(job, map);
        glFinish();
        elapsed += Clock::now() - start;
        if (drawn)
        {
            ++maps;
            cascades = map.cascadeCount;
        }
        return drawn;
    }

    Clock::duration elapsed{};
    int32_t maps = 0;
    int32_t cascades = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;
};

// Caster i of a 25 × 20 grid of unit quads over x and z in front of the
// camera, a unit above the ground.
Vector3f CasterPosition(int32_t i)
{
    return Vector3f(-24.0f + 2.0f * float(i % 25), 1.0f, 2.0f + 2.0f * float(i / 25));
}

struct ShadowScene
{
    bool Make()
    {
        if (!target.Make())
            return false;
        device = target.device;
        QualitySettings* quality = static_cast<QualitySettings*>(Object::Produce(&TypeRecords::QualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        QualitySetting level = GetBuiltinQualityLevel(kGoodQualityLevel);
        level.shadows = 1;
        level.shadowCascades = kCascades;
        level.shadowDistance = 150.0f;
        quality->GetLevels().clear();
        quality->GetLevels().push_back(level);
        quality->SetCurrentIndex(0);
        SetManager(kQualitySettingsSlot, quality);

        SerializedShader form;
        BuildLitSpriteShaderForm(form, "Bench/LitCaster", true);
        Shader* shader = MakeBakedShader(form, "Bench/LitCaster");
        if (shader == nullptr)
            return false;
        material = Material::CreateMaterial(shader, 0);
        mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        const Vector3f corners[4] = { Vector3f(-0.5f, -0.5f, 0), Vector3f(0.5f, -0.5f, 0), Vector3f(0.5f, 0.5f, 0), Vector3f(-0.5f, 0.5f, 0) };
        mesh->SetVertices(corners, 4);
        const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
        mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles);
        for (int32_t i = 0; i < kCasters; ++i)
        {
            GameObject* caster = CreateGameObject("Caster", { "Transform", "MeshFilter", "MeshRenderer" });
            caster->FindTransform()->SetPosition(CasterPosition(i));
            static_cast<MeshFilter*>(caster->FindComponentOfType(MeshFilter::GetStaticTypeRecord()))->SetSharedMesh(mesh->GetInstanceID());
            MeshRenderer& renderer = *static_cast<MeshRenderer*>(caster->FindComponentOfType(MeshRenderer::GetStaticTypeRecord()));
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(PPtr<Material>(material->GetInstanceID()), 0);
            renderer.SetShadowCastingMode(1);
        }

        GameObject* lamp = CreateGameObject("Lamp", { "Transform", "Light" });
        lamp->FindTransform()->SetRotation(EulerToQuaternion(Vector3f(0.9f, 0.4f, 0.0f), kRotationOrderZXY));
        Light& light = *static_cast<Light*>(lamp->FindComponentOfType(Light::GetStaticTypeRecord()));
        light.SetType(kLightTypeDirectional);
        light.SetColor(ColorRGBAf(1, 1, 1, 1));
        light.GetWritableLightData().m_Shadows.m_Type = 1;
        light.RefreshLightData();

        GameObject* view = CreateGameObject("Camera", { "Transform", "Camera" });
        view->FindTransform()->SetPosition(Vector3f(0, 6, -10));
        view->FindTransform()->SetRotation(EulerToQuaternion(Vector3f(0.35f, 0, 0), kRotationOrderZXY));
        Camera& camera = *static_cast<Camera*>(view->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera.SetFov(60.0f);
        camera.SetNear(0.3f);
        camera.SetFar(200.0f);
        camera.SetClearFlags(kCameraClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera.SetEnabled(false);
        camera.SetEnabled(true);
        SetLightModule(&lighting);
        return true;
    }

    // One frame: the map drawn; then the reference's
    // buffers, its target and its caster program.
    bool MakeRawDraw()
    {
        PlayerRenderAllDisplays(false);
        glFinish();
        if (lighting.maps != 1 || lighting.cascades < 1 || lighting.width <= 0 || lighting.height <= 0)
            return false;
        const float corners[12] = { -0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0 };
        const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
        rawVertices = device->CreateBuffer(GfxBufferDesc{ sizeof(corners), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 12 }, corners, 0);
        rawIndices = device->CreateBuffer(GfxBufferDesc{ sizeof(indices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 }, indices, 0);
        VertexChannelLayout layout;
        memset(&layout, 0, sizeof(layout));
        layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 3 };
        rawDeclaration = device->GetVertexDeclaration(layout);
        depthTarget = GetRenderBufferManager()->GetTempBuffer(lighting.width, lighting.height, 1, lighting.format, 0, kTempBufferReadWriteLinear, 0, 1);
        if (depthTarget == nullptr || (!depthTarget->IsCreated() && !depthTarget->Create()))
            return false;
        casterContext.CopyFrom(*ShaderPassContext::GetGlobal());
        casterContext.keywords.Enable(GetKeywordIndex("SHADOWS_DEPTH"));
        // A view along z over the whole grid, the same for every tile.
        lightView = Matrix4x4f::identity;
        lightProjection.SetOrtho(-30.0f, 30.0f, -5.0f, 5.0f, -1.0f, 50.0f);
        return rawVertices != nullptr && rawIndices != nullptr;
    }

    // Every cascade's tile of the target: the 500 quads, each under its own world
    // matrix.
    void DrawRaw()
    {
        RenderTexture::SetActive(depthTarget, 0, -1, 0, 12);
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1, 1, 1, 1), 1.0f, 0);
        device->SetProjectionMatrix(lightProjection);
        device->SetViewMatrix(lightView);
        const int32_t channels = static_cast<int32_t>(material->SetPass(kCasterPass, casterContext));
        const int32_t columns = lighting.cascades > 1 ? 2 : 1, rows = lighting.cascades > 2 ? 2 : 1;
        const int32_t tileWidth = lighting.width / columns, tileHeight = lighting.height / rows;
        const VertexStreamSource stream{ rawVertices, 12 };
        const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 0, 0, 4, 1 };
        for (int32_t tile = 0; tile < lighting.cascades; ++tile)
        {
            device->SetViewport(RectInt{ (tile % columns) * tileWidth, (tile / columns) * tileHeight, tileWidth, tileHeight });
            for (int32_t i = 0; i < kCasters; ++i)
            {
                Matrix4x4f world;
                world.SetTranslate(CasterPosition(i));
                device->SetWorldMatrix(world);
                device->DrawIndexedStreams(rawIndices, &stream, 1, &range, 1, rawDeclaration, uint32_t(channels));
            }
        }
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    }

    FrameTarget target;
    GfxDeviceGLES* device = nullptr;
    TimedLightingModule lighting;
    Material* material = nullptr;
    Mesh* mesh = nullptr;
    GfxBuffer* rawVertices = nullptr;
    GfxBuffer* rawIndices = nullptr;
    VertexDeclaration* rawDeclaration = nullptr;
    RenderTexture* depthTarget = nullptr;
    ShaderPassContext casterContext;
    Matrix4x4f lightView;
    Matrix4x4f lightProjection;
};

ShadowScene s_Scene;

void ShadowMap(benchmark::State& state)
{
    for (auto _ : state)
    {
        s_Scene.lighting.elapsed = Clock::duration{};
        PlayerRenderAllDisplays(false);
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(s_Scene.lighting.elapsed).count());
    }
}

void RawDepth(benchmark::State& state)
{
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        s_Scene.DrawRaw();
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
}

TARVO_BENCHMARK_PROGRAM(ShadowBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, RegisterFrameModules);
    const bool made = s_Scene.Make() && s_Scene.MakeRawDraw();
    if (!made)
        printf("The headless OpenGL ES device or the shadowed scene could not be made, or its frame drew no shadow map; nothing is measured.\n");
    benchmark::Initialize(&argc, argv);
    if (made)
    {
        benchmark::RegisterBenchmark("ShadowMap/500", ShadowMap)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RawDepth/500", RawDepth)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (made)
    {
        printf("\nRatio of time (lower is faster):\n");
        PrintTimeRatio(reporter, "ShadowMap/500/manual_time", "RawDepth/500/manual_time");
    }
    SetLightModule(nullptr);
    benchmark::Shutdown();
    return 0;
}
