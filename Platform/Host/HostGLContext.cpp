/*
 * Makes OpenGL ES contexts through a replaceable table of functions, with surfaceless EGL as the
 * default. Each context remembers the provider that made it, so its later calls go there even
 * after another provider is installed. The EGL display is opened once, on first need, and shared
 * by the surfaceless contexts. The current context is tracked per thread, while the count of live
 * contexts is shared by all threads.
 */
#include "Platform/Host/HostGLContext.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <atomic>
#include <mutex>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
EGLDisplay s_Display = EGL_NO_DISPLAY;
std::once_flag s_DisplayOnce;
thread_local HostGLContext* t_Current = nullptr;
std::atomic<int32_t> s_LiveContexts{ 0 };

void OpenDisplay()
{
    // This is an extension function, so it is looked up at run time. On any failure here s_Display
    // stays EGL_NO_DISPLAY, and because call_once does not run this again, the failure lasts for
    // the whole process.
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

void* CreateSurfaceless(int32_t api, void* shareWith)
{
    EGLDisplay display = Display();
    if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_ES_API))
        return nullptr;
    // Surfaceless contexts render to framebuffer objects only: when the display
    // offers no config, one without a config serves.
    const EGLint configAttributes[] = { EGL_RENDERABLE_TYPE, api == 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT, EGL_NONE };
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLint configCount = 0;
    // eglChooseConfig can succeed and still match nothing, so the count is checked as well as the
    // result.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
        config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttributes[] = { EGL_CONTEXT_MAJOR_VERSION, api, EGL_NONE };
    EGLContext share = shareWith != nullptr ? static_cast<EGLContext>(shareWith) : EGL_NO_CONTEXT;
    EGLContext native = eglCreateContext(display, config, share, contextAttributes);
    return native != EGL_NO_CONTEXT ? native : nullptr;
}

void DestroySurfaceless(void* native)
{
    eglDestroyContext(Display(), static_cast<EGLContext>(native));
}

bool MakeSurfacelessCurrent(void* native)
{
    return eglMakeCurrent(Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(native));
}

bool ClearSurfacelessCurrent()
{
    // Without a display no surfaceless context can be current, so there is nothing to clear and
    // that counts as success.
    return Display() == EGL_NO_DISPLAY || eglMakeCurrent(Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

const HostGLContextProvider kSurfaceless = { CreateSurfaceless, DestroySurfaceless, MakeSurfacelessCurrent, ClearSurfacelessCurrent };
std::atomic<const HostGLContextProvider*> s_Provider{ &kSurfaceless };
}

void SetHostGLContextProvider(const HostGLContextProvider* provider)
{
    s_Provider.store(provider != nullptr ? provider : &kSurfaceless, std::memory_order_release);
}

HostGLContext* HostGLContext::Create(int32_t api, HostGLContext* shareWith)
{
    if (api != 2 && api != 3)
        return nullptr;
    const HostGLContextProvider* provider = s_Provider.load(std::memory_order_acquire);
    // Objects are shared only between contexts of one kind.
    if (shareWith != nullptr && shareWith->m_Provider != provider)
        return nullptr;
    // The share handle may be passed on only because the check above proved that this same
    // provider made it.
    void* native = provider->create(api, shareWith != nullptr ? shareWith->m_Native : nullptr);
    if (native == nullptr)
        return nullptr;
    HostGLContext* context = NewWithLabel<HostGLContext>(kMemGfxDevice, HostGLContext(native, api, provider));
    // The wrapper would have owned the native context; without one, it must be destroyed here or
    // it would leak. Only complete contexts are counted.
    if (context == nullptr)
        provider->destroy(native);
    else
        s_LiveContexts.fetch_add(1, std::memory_order_relaxed);
    return context;
}

void HostGLContext::Destroy(HostGLContext* context)
{
    if (context == nullptr)
        return;
    // Must come before the delete, because ClearCurrent reads the provider through t_Current. Only
    // the calling thread's pointer is examined, so the context must not be current on another
    // thread.
    if (t_Current == context)
        ClearCurrent();
    context->m_Provider->destroy(context->m_Native);
    DeleteWithLabel(context, kMemGfxDevice);
    s_LiveContexts.fetch_sub(1, std::memory_order_relaxed);
}

bool HostGLContext::MakeCurrent()
{
    // On failure t_Current keeps its earlier value.
    if (!m_Provider->makeCurrent(m_Native))
        return false;
    t_Current = this;
    return true;
}

bool HostGLContext::ClearCurrent()
{
    // The current context's own provider has to release it, since the installed one may have
    // changed meanwhile. The installed provider is used only when this thread has no current
    // context.
    const HostGLContextProvider* provider = t_Current != nullptr ? t_Current->m_Provider : s_Provider.load(std::memory_order_acquire);
    t_Current = nullptr;
    return provider->clearCurrent();
}

HostGLContext* HostGLContext::GetCurrent()
{
    return t_Current;
}

int32_t HostGLContext::CountLive()
{
    return s_LiveContexts.load(std::memory_order_relaxed);
}
