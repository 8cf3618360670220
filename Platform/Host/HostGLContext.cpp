#include "Platform/Host/HostGLContext.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <mutex>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
EGLDisplay s_Display = EGL_NO_DISPLAY;
std::once_flag s_DisplayOnce;
thread_local HostGLContext* t_Current = nullptr;

void OpenDisplay()
{
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    {
        ErrorString("HostGLContext: cannot open the surfaceless EGL display");
        return;
    }
    s_Display = display;
}

EGLDisplay Display()
{
    std::call_once(s_DisplayOnce, OpenDisplay);
    return s_Display;
}
}

HostGLContext* HostGLContext::Create(int32_t api, HostGLContext* shareWith)
{
    EGLDisplay display = Display();
    if (display == EGL_NO_DISPLAY || (api != 2 && api != 3) || !eglBindAPI(EGL_OPENGL_ES_API))
        return nullptr;
    // Surfaceless contexts render to framebuffer objects only: when the display
    // offers no config, one without a config serves.
    const EGLint configAttributes[] = { EGL_RENDERABLE_TYPE, api == 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT, EGL_NONE };
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
        config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttributes[] = { EGL_CONTEXT_MAJOR_VERSION, api, EGL_NONE };
    EGLContext share = shareWith != nullptr ? static_cast<EGLContext>(shareWith->m_Native) : EGL_NO_CONTEXT;
    EGLContext native = eglCreateContext(display, config, share, contextAttributes);
    if (native == EGL_NO_CONTEXT)
        return nullptr;
    HostGLContext* context = NewWithLabel<HostGLContext>(kMemGfxDevice, HostGLContext(native, api));
    if (context == nullptr)
        eglDestroyContext(display, native);
    return context;
}

void HostGLContext::Destroy(HostGLContext* context)
{
    if (context == nullptr)
        return;
    if (t_Current == context)
        ClearCurrent();
    eglDestroyContext(Display(), static_cast<EGLContext>(context->m_Native));
    DeleteWithLabel(context, kMemGfxDevice);
}

bool HostGLContext::MakeCurrent()
{
    if (!eglMakeCurrent(Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(m_Native)))
        return false;
    t_Current = this;
    return true;
}

bool HostGLContext::ClearCurrent()
{
    t_Current = nullptr;
    return Display() == EGL_NO_DISPLAY || eglMakeCurrent(Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

HostGLContext* HostGLContext::GetCurrent()
{
    return t_Current;
}
