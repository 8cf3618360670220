// One whole player frame on the OpenGL ES device over a headless context at
// 1136 × 640: an orthographic camera clearing to a colour and 500 mesh quads
// of one material (dynamic batching on), culled, batched and drawn by the
// render manager and the forward loop through the player's frame step;
// beside raw OpenGL ES drawing the same quads in one draw from one buffer
// with the same program. Both wait for the GPU (glFinish) every iteration.
// The ratio is printed after the runs.
#include <benchmark/benchmark.h>
#include <GLES3/gl32.h>
#include <cstdio>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraModule.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ScreenManager.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Graphics/Mesh/Components/MeshFilter.h"
#include "Runtime/Graphics/Mesh/Components/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/LoopSteps/PlayerRendering.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/HeadlessGLESDevice.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
const int32_t kFrameWidth = 1136;
const int32_t kFrameHeight = 640;
const int32_t kFrameQuads = 500;

class FrameBenchScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return kFrameWidth; }
    int32_t GetHeight() const override { return kFrameHeight; }
};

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
        device = headless_gles::CreateDevice(kFrameWidth);
        if (device == nullptr)
            return false;
        SetGfxDevice(device);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &backBuffer);
        GLint color = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(color));
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kFrameWidth, kFrameHeight);
        device->GetBackBufferColorSurface()->width = device->GetBackBufferDepthSurface()->width = kFrameWidth;
        device->GetBackBufferColorSurface()->height = device->GetBackBufferDepthSurface()->height = kFrameHeight;
        ShaderPassContext::CreateGlobal();
        SetScreenManager(&screen);
        CameraModuleInitialize();
        build = static_cast<BuildSettings*>(Object::Produce(&TypeRecords::BuildSettings, 0, kMemBaseObject, kCreateObjectDefault));
        build->enableDynamicBatching = true;
        SetManager(kBuildSettingsSlot, build);

        SerializedShader form;
        const float white[4] = { 1, 1, 1, 1 };
        BuildOnePassShaderForm(form, "Bench/FrameQuad", "P", 4, kNoProgramBlobIndex, white);
        shader = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetName("Bench/FrameQuad");
        shader->GetParsedForm() = form;
        shader->SetShaderBaked(true);
        shader->AwakeAfterLoadThreaded();
        shader->AwakeAfterLoad(kDidLoadFromDisk);
        if (!shader->IsSupported())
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
        GameObject* cameraObject = CreateGameObject("Camera", { "Transform", "Camera" });
        cameraObject->FindTransform()->SetPosition(Vector3f(0, 0, -10));
        Camera& camera = *static_cast<Camera*>(cameraObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(5.0f);
        camera.SetClearFlags(kCameraClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0.5f, 1));
        camera.SetEnabled(false);
        camera.SetEnabled(true);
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

    GfxDeviceGLES* device = nullptr;
    // The headless context's framebuffer, the device's back buffer.
    GLint backBuffer = 0;
    FrameBenchScreen screen;
    BuildSettings* build = nullptr;
    Shader* shader = nullptr;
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
    uint8_t pixel[4] = {};
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(s_Frame.backBuffer));
    glReadPixels(18, 12, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
    return pixel[0] == 255 && pixel[1] >= 126 && pixel[1] <= 129 && pixel[2] == 0;
}

void PlayerFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        PlayerRenderAllDisplays(false);
        glFinish();
    }
}

void RawDraw(benchmark::State& state)
{
    for (auto _ : state)
    {
        s_Frame.DrawRaw();
        glFinish();
    }
}

void RegisterFrameModules()
{
    InstallRegistrationLists();
    RegisterGfxDeviceModuleCallbacks();
}
}

int main(int argc, char** argv)
{
    StartObjectModelBenchmark(argc, argv, nullptr, RegisterFrameModules);
    const bool made = s_Frame.Make() && FrameDrawsTheQuads();
    if (!made)
        printf("The headless OpenGL ES device or the frame's scene could not be made, or the frame drew no quad; nothing is measured.\n");
    benchmark::Initialize(&argc, argv);
    if (made)
    {
        benchmark::RegisterBenchmark("PlayerFrame/500", PlayerFrame)->Unit(benchmark::kMillisecond);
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
