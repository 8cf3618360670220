// The OpenGL ES device on a headless context for benchmarks: a context
// bridge over one headless context whose own RGBA8 framebuffer (the
// context has no window) is bound before the device takes it as its back
// buffer.
#pragma once

#include <GLES3/gl32.h>
#include "Platform/Host/HostGLContext.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/GfxDevice/opengles/ContextBridgeGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace headless_gles
{
inline HostGLContext* s_Context = nullptr;
inline int32_t s_BackBufferSize = 64;

inline bool InitMaster()
{
    if (s_Context == nullptr)
    {
        s_Context = HostGLContext::Create(3);
        if (s_Context == nullptr || !s_Context->MakeCurrent())
            return false;
        GLuint color = 0, framebuffer = 0;
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, s_BackBufferSize, s_BackBufferSize);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    return s_Context->MakeCurrent();
}
inline bool MakeMainCurrent() { return s_Context != nullptr && s_Context->MakeCurrent(); }
inline void ClearCurrent() { HostGLContext::ClearCurrent(); }
inline bool TryRecover(bool* reset)
{
    *reset = false;
    return true;
}
inline void Present() {}
inline void Destroy()
{
    HostGLContext::Destroy(s_Context);
    s_Context = nullptr;
}
inline int32_t SelectedAPI() { return 5; }
inline const ContextBridgeGLES kBridge = { InitMaster, MakeMainCurrent, ClearCurrent, TryRecover, Present, Destroy, SelectedAPI };

// The device, its back buffer backBufferSize pixels square; null when no
// headless context can be made.
inline GfxDeviceGLES* CreateDevice(int32_t backBufferSize = 64)
{
    s_BackBufferSize = backBufferSize;
    SetContextBridgeGLES(&kBridge);
    TextureIdMap::Initialize();
    return CreateGfxDeviceGLES(kGfxRendererOpenGLES3x);
}
}
