// The player's whole frame for benchmarks: the headless OpenGL ES device's
// back buffer grown to 1136 × 640, the camera module over a fixed screen,
// dynamic batching on, baked fixture shaders, an orthographic camera of size
// 5 ten units back, one back-buffer pixel read and the measured frames.
#pragma once

#include <benchmark/benchmark.h>
#include <GLES3/gl32.h>
#include <cstring>
#include <vector>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/CameraModule.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "bench/Support/HeadlessGLESDevice.h"

namespace player_frame
{
inline constexpr int32_t kFrameWidth = 1136;
inline constexpr int32_t kFrameHeight = 640;

class FrameScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return kFrameWidth; }
    int32_t GetHeight() const override { return kFrameHeight; }
};

// What the frame runs on; null device when it could not be made.
struct FrameTarget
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
        BuildSettings* build = static_cast<BuildSettings*>(Object::Produce(&TypeRecords::BuildSettings, 0, kMemBaseObject, kCreateObjectDefault));
        build->enableDynamicBatching = true;
        SetManager(kBuildSettingsSlot, build);
        return true;
    }

    // The back buffer's pixel at (x, y) from the lower left.
    ColorRGBA32 Pixel(int32_t x, int32_t y) const
    {
        uint8_t pixel[4] = {};
        GLint previousRead = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(backBuffer));
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
        return ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3]);
    }

    GfxDeviceGLES* device = nullptr;
    // The headless context's framebuffer, the device's back buffer.
    GLint backBuffer = 0;
    FrameScreen screen;
};

// A shader of the parsed form, baked as a build would leave it; null when
// the device cannot run it.
inline Shader* MakeBakedShader(const SerializedShader& form, const char* name)
{
    Shader* shader = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault));
    shader->SetName(name);
    shader->GetParsedForm() = form;
    shader->SetShaderBaked(true);
    shader->AwakeAfterLoadThreaded();
    shader->AwakeAfterLoad(kDidLoadFromDisk);
    return shader->IsSupported() ? shader : nullptr;
}

// Clears to background, looking at z = 0 from ten units back.
inline void AddFrameCamera(const ColorRGBAf& background)
{
    GameObject* cameraObject = CreateGameObject("Camera", { "Transform", "Camera" });
    cameraObject->FindTransform()->SetPosition(Vector3f(0, 0, -10));
    Camera& camera = *static_cast<Camera*>(cameraObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(background);
    camera.SetEnabled(false);
    camera.SetEnabled(true);
}

// The measured run: whole frames, each ended and presented as the player's
// frame step does (the device's frame end recycles its dynamic buffers),
// each waiting for the GPU.
inline void RunPlayerFrames(benchmark::State& state)
{
    for (auto _ : state)
    {
        PlayerRenderAllDisplays(true);
        glFinish();
    }
}

// Quads already in clip space (position, colour, first texture
// coordinates) in one buffer, drawn in one draw with a material's first
// pass under identity matrices: the raw reference of the frame benchmarks.
class RawQuadDraw
{
public:
    // The corners from (x0, y0) to (x1, y1) reading (u0, v0) to (u1, v1).
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const ColorRGBA32& colour)
    {
        const uint16_t base = uint16_t(m_Vertices.size());
        m_Vertices.push_back(Vertex{ x0, y1, 0, colour, u0, v1 });
        m_Vertices.push_back(Vertex{ x1, y1, 0, colour, u1, v1 });
        m_Vertices.push_back(Vertex{ x0, y0, 0, colour, u0, v0 });
        m_Vertices.push_back(Vertex{ x1, y0, 0, colour, u1, v0 });
        for (uint16_t corner : { 0, 1, 2, 2, 1, 3 })
            m_Indices.push_back(uint16_t(base + corner));
    }

    // The buffers made on the device; false when one could not be, or the
    // pass does not set.
    bool Make(GfxDeviceGLES& device, Material& material)
    {
        m_Device = &device;
        m_Material = &material;
        m_Buffer = device.CreateBuffer(GfxBufferDesc{ m_Vertices.size() * sizeof(Vertex), kGfxBufferTargetVertex, kGfxBufferModeImmutable, sizeof(Vertex) },
            m_Vertices.data(), 0);
        m_IndexBuffer = device.CreateBuffer(GfxBufferDesc{ m_Indices.size() * sizeof(uint16_t), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 },
            m_Indices.data(), 0);
        VertexChannelLayout layout;
        memset(&layout, 0, sizeof(layout));
        layout.channels[0] = VertexChannelPlacement{ 0, 0, kChannelFormatFloat32, 3 };
        layout.channels[2] = VertexChannelPlacement{ 0, 12, kChannelFormatUNorm8, 4 };
        layout.channels[3] = VertexChannelPlacement{ 0, 16, kChannelFormatFloat32, 2 };
        m_Declaration = device.GetVertexDeclaration(layout);
        return m_Buffer != nullptr && m_IndexBuffer != nullptr && SetPass();
    }

    // Cleared to the colour, then every quad in one draw.
    void Draw(const ColorRGBAf& clear)
    {
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, clear, 1.0f, 0);
        SetPass();
        const VertexStreamSource stream{ m_Buffer, sizeof(Vertex) };
        const DrawBuffersRange range{ kPrimitiveTriangles, 0, uint32_t(m_Indices.size()), 0, 0, uint32_t(m_Vertices.size()), 1 };
        m_Device->DrawIndexedStreams(m_IndexBuffer, &stream, 1, &range, 1, m_Declaration, uint32_t(m_Channels));
    }

private:
    struct Vertex
    {
        float x, y, z;
        ColorRGBA32 colour;
        float u, v;
    };

    bool SetPass()
    {
        // The view matrix last: it makes the view-projection product.
        m_Device->SetProjectionMatrix(Matrix4x4f::identity);
        m_Device->SetViewMatrix(Matrix4x4f::identity);
        m_Device->SetWorldMatrix(Matrix4x4f::identity);
        ShaderPassContext context;
        context.CopyFrom(*ShaderPassContext::GetGlobal());
        m_Channels = static_cast<int32_t>(m_Material->SetPass(0, context));
        return m_Channels >= 0;
    }

    std::vector<Vertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
    GfxDeviceGLES* m_Device = nullptr;
    Material* m_Material = nullptr;
    GfxBuffer* m_Buffer = nullptr;
    GfxBuffer* m_IndexBuffer = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
    int32_t m_Channels = -1;
};

inline void RegisterFrameModules()
{
    InstallRegistrationLists();
    RegisterGfxDeviceModuleCallbacks();
}
}
