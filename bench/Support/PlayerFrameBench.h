// The player's whole frame for benchmarks: the headless OpenGL ES device's
// back buffer grown to 1136 × 640, the camera module over a fixed screen,
// dynamic batching on, baked fixture shaders, an orthographic camera of size
// 5 ten units back, one back-buffer pixel read and the measured frames.
#pragma once

#include <benchmark/benchmark.h>
#include <GLES3/gl32.h>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraModule.h"
#include "Runtime/Camera/ScreenManager.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/LoopSteps/PlayerRendering.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Registration/RegistrationLists.h"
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

// The measured run: whole frames, each waiting for the GPU.
inline void RunPlayerFrames(benchmark::State& state)
{
    for (auto _ : state)
    {
        PlayerRenderAllDisplays(false);
        glFinish();
    }
}

inline void RegisterFrameModules()
{
    InstallRegistrationLists();
    RegisterGfxDeviceModuleCallbacks();
}
}
