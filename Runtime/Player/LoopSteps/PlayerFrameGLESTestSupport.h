#pragma once
// Test support for the player's whole frame on the OpenGL ES device over a
// headless context: the back buffer grown to 1136 × 640, the camera module
// started over a fixed screen, orthographic cameras, the back buffer read
// back and a PNG path beside the test executable. Objects and assets made
// by a case are destroyed with the fixture.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Graphics/Renderer/RendererScene.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"

class PlayerFrameOnGLES : public ShaderDrawingGLESTest
{
protected:
    static constexpr int32_t kFrameWidth = 1136;
    static constexpr int32_t kFrameHeight = 640;

    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        ResizeBackBuffer();
        SetScreenManager(&m_Screen);
        CameraModuleInitialize();
    }
    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        GetRendererScene().ApplyPendingChanges();
        for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
            DestroySingleObject(*it);
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        GetRenderBufferManager()->Cleanup();
        CameraModuleCleanup();
        SetScreenManager(nullptr);
        ShaderDrawingGLESTest::TearDown();
    }

    // The headless context's framebuffer is the device's back buffer.
    void ResizeBackBuffer()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, TestContextBridge::Get().context->GetFramebuffer());
        const GLenum attachments[2] = { GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT };
        const GLenum formats[2] = { GL_RGBA8, GL_DEPTH24_STENCIL8 };
        for (int i = 0; i < 2; ++i)
        {
            GLint renderbuffer = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachments[i], GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &renderbuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
            glRenderbufferStorage(GL_RENDERBUFFER, formats[i], kFrameWidth, kFrameHeight);
        }
        for (RenderSurfaceBase* surface : { device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface() })
        {
            surface->width = kFrameWidth;
            surface->height = kFrameHeight;
        }
    }

    // An orthographic camera of size 5 ten units back, looking at z = 0.
    Camera& AddCamera(float depth, const ColorRGBAf& background, const Rectf& viewport, uint32_t cullingMask)
    {
        GameObject* gameObject = CreateGameObject("Camera", { "Transform", "Camera" });
        m_Objects.push_back(gameObject->GetInstanceID());
        gameObject->FindTransform()->SetPosition(Vector3f(0, 0, -10));
        Camera& camera = *static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(5.0f);
        camera.SetClearFlags(kCameraClearSolidColor);
        camera.SetBackgroundColor(background);
        camera.SetNormalizedViewportRect(viewport);
        camera.SetCullingMask(cullingMask);
        camera.SetDepth(depth);
        camera.SetEnabled(false);
        camera.SetEnabled(true);
        return camera;
    }

    // Rows from the bottom, four bytes a pixel.
    std::vector<uint8_t> ReadBackBuffer()
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, TestContextBridge::Get().context->GetFramebuffer());
        std::vector<uint8_t> pixels(size_t(kFrameWidth) * kFrameHeight * 4, 0x11);
        glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static std::string PathBesideExecutable(const char* name) { return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string(); }

    TarvoFixedScreen m_Screen;
    std::vector<int32_t> m_Objects;
    // Destroyed in reverse order: an asset after those made from it.
    std::vector<Object*> m_Assets;
};
