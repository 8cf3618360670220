/*
 * Holds the main display, with its layer, GL context and buffers, and offers it to the shell
 * through a table of functions. The manager is created on first use and publishes the table then.
 * A surface gets its context first and its buffers later, when parameters arrive; after that, just
 * the buffers touched by a change are rebuilt. A new resolution is recorded when requested and
 * applied after the next present.
 */
#include "Classes/Displays/DisplayManager.h"

#include "Classes/Displays/DisplayLayer.h"
#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Classes/ShellDisplays.h"
#include "Classes/ShellGraphics.h"
#include "Classes/TarvoAppController.h"
#include "Platform/Host/HostGLContext.h"
#include "Platform/Host/HostLog.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
DisplayManager* s_Instance = nullptr;

// A request of 0 or less stands for the system size. With a 1920 x 1080 system and a 1280 x 720
// target, asking for 1280 x 720 is no change, but 0 x 0 is, since the target differs from the
// system. It compares with the sizes stored by the previous call.
bool TargetSizeChanged(const TarvoDisplaySurfaceGLES& s, const RenderingSurfaceParams& p)
{
    if ((p.renderW > 0 && uint32_t(p.renderW) != s.targetW) || (p.renderH > 0 && uint32_t(p.renderH) != s.targetH))
        return true;
    return (p.renderW <= 0 && s.targetW != s.systemW) || (p.renderH <= 0 && s.targetH != s.systemH);
}

void InitMainDisplayRendering()
{
    DisplayManager::Instance().MainDisplay().InitRendering();
}

HostGLContext* MainDisplayContext()
{
    // Reads the static pointer instead of calling Instance(), so that a mere query does not create
    // the manager.
    const TarvoDisplaySurfaceGLES* surface = s_Instance != nullptr ? s_Instance->MainDisplay().GetSurface() : nullptr;
    return surface != nullptr ? surface->context : nullptr;
}

void* EnterMainDisplayContext()
{
    // The previous context is returned even when no switch was needed; the caller hands it to
    // LeaveMainDisplayContext. Without a display context the current one stays.
    HostGLContext* previous = HostGLContext::GetCurrent();
    if (HostGLContext* context = MainDisplayContext(); context != nullptr && context != previous)
        context->MakeCurrent();
    return previous;
}

void LeaveMainDisplayContext(void* previous)
{
    // previous may be null when nothing was current before, and that state is restored too.
    if (HostGLContext::GetCurrent() != previous)
        RestoreGLContext(static_cast<HostGLContext*>(previous));
}

void StartFrameRendering()
{
    DisplayManager::Instance().StartFrameRendering();
}

void EndFrameRendering()
{
    DisplayManager::Instance().EndFrameRendering();
}

void PresentDisplays()
{
    DisplayManager::Instance().Present();
}

void ReleaseDisplaySurfaces()
{
    if (s_Instance != nullptr)
        s_Instance->ReleaseDisplaySurfaces();
}

// Goes further than ReleaseDisplaySurfaces: the GL buffers and the context go as well, not just
// the engine's surfaces.
void ReleaseDisplayContexts()
{
    if (s_Instance != nullptr)
        s_Instance->MainDisplay().ReleaseSurface();
}

// The entries are matched to the struct's fields by position, so their order must follow its
// declaration.
const ShellDisplayModule kModule = { &InitMainDisplayRendering, &EnterMainDisplayContext, &LeaveMainDisplayContext, &StartFrameRendering,
    &EndFrameRendering, &PresentDisplays, &ReleaseDisplaySurfaces, &MainDisplayContext, &ReleaseDisplayContexts };
}

DisplayConnection::~DisplayConnection()
{
    // The surface holds a borrowed pointer to the layer, so it is released first.
    ReleaseSurface();
    HostDisplayLayer::Destroy(m_Layer);
}

void DisplayConnection::CreateWithMainScreen()
{
    // The layer is made once and kept; the sizes are read again on each call.
    if (m_Layer == nullptr)
        m_Layer = HostDisplayLayer::CreateForMainScreen();
    m_ScreenWidth = m_Layer->GetPixelWidth();
    m_ScreenHeight = m_Layer->GetPixelHeight();
}

void DisplayConnection::InitRendering()
{
    // An existing surface is kept, which lets RecreateSurface call this without checking.
    if (m_Surface != nullptr)
        return;
    CreateWithMainScreen();
    m_Surface = NewWithLabel<TarvoDisplaySurfaceGLES>(kMemDefault);
    *m_Surface = TarvoDisplaySurfaceGLES{};
    m_Surface->layer = m_Layer;
    HostGLContext* master = TarvoGetMasterEAGLContext();
    // The context shares objects with the master's. It can come out null, so the code that makes
    // or deletes buffers checks it first.
    m_Surface->context = CreateSharedEAGLContext(master, 0);
    m_Surface->api = master != nullptr ? master->GetAPI() : 0;
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& p)
{
    InitRendering();
    TarvoDisplaySurfaceGLES& s = *m_Surface;
    if (s.context == nullptr)
    {
        HostLog("The display has no rendering context: its surfaces are not made\n");
        return;
    }
    m_ScreenWidth = m_Layer->GetPixelWidth();
    m_ScreenHeight = m_Layer->GetPixelHeight();
    const bool msaaSupported = GetGLESDisplayFlags().msaaSupported;
    // The comparisons must all come before the assignments below, which overwrite the old values;
    // after them nothing would look changed.
    const bool systemChanged = s.systemW != uint32_t(m_ScreenWidth) || s.systemH != uint32_t(m_ScreenHeight);
    // Without multisampling support the stored count is 0, so a request for 4 samples would differ
    // on every call and force a rebuild each time.
    const bool msaaChanged = msaaSupported && s.msaaSamples != p.msaaSampleCount;
    const bool renderingChanged = TargetSizeChanged(s, p);
    const bool cacheChanged = s.useCVTextureCache != p.useCVTextureCache;
    const bool depthChanged = s.disableDepthAndStencil != p.disableDepthAndStencil;

    s.disableDepthAndStencil = p.disableDepthAndStencil;
    s.systemW = uint32_t(m_ScreenWidth);
    s.systemH = uint32_t(m_ScreenHeight);
    s.targetW = p.renderW > 0 ? uint32_t(p.renderW) : s.systemW;
    s.targetH = p.renderH > 0 ? uint32_t(p.renderH) : s.systemH;
    s.msaaSamples = msaaSupported ? p.msaaSampleCount : 0;
    s.useCVTextureCache = p.useCVTextureCache;
    s.srgb = p.srgb;

    // A framebuffer name of 0 means that the system buffer does not exist yet, so the first call
    // makes it even if no size changed.
    const bool systemStep = systemChanged || s.systemFB == 0;
    if (systemStep)
        CreateSystemBufferGLES(s);
    const bool targetStep = msaaChanged || cacheChanged || systemChanged || renderingChanged;
    if (targetStep)
        CreateTargetBufferGLES(s);
    // Depth follows the target's size and sample count but not the texture cache: switching just
    // the cache rebuilds the target and the engine's surfaces and keeps the depth buffer.
    if (depthChanged || msaaChanged || systemChanged || renderingChanged)
        CreateDepthBufferGLES(s);
    // These come last, once the new system and target buffers are in place.
    if (targetStep || systemStep)
        CreateEngineSurfacesGLES(s);
}

void DisplayConnection::Present()
{
    if (m_Surface == nullptr)
        return;
    PreparePresentGLES(*m_Surface, MainDisplayContext());
    PresentSurfaceGLES(*m_Surface);
    // A pending resolution is handled after the frame is shown, so the buffers are not replaced
    // while they still hold it.
    if (!m_NeedRecreateSurface)
        return;
    RenderingSurfaceParams params = { m_Surface->msaaSamples, m_RequestedWidth, m_RequestedHeight, m_Surface->srgb, m_Surface->disableDepthAndStencil, 0 };
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    // The request is replaced by the size in effect: asking for 0 x 0 on a 1920 x 1080 screen
    // leaves 1920 x 1080 here.
    m_RequestedWidth = int32_t(m_Surface->targetW);
    m_RequestedHeight = int32_t(m_Surface->targetH);
}

void DisplayConnection::RequestRenderingResolution(int32_t width, int32_t height)
{
    // Nothing is rebuilt yet, and a second request before the next present replaces the first.
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::ReleaseSurface()
{
    if (m_Surface == nullptr)
        return;
    TarvoDisplaySurfaceGLES& s = *m_Surface;
    // The GL objects are deleted while their context still exists, and the context after them.
    // Without a context no buffers were made.
    if (s.context != nullptr)
    {
        DestroySystemBufferGLES(s);
        DestroyTargetBufferGLES(s);
        DestroyDepthBufferGLES(s);
        DestroyEngineSurfacesGLES(s);
        HostGLContext::Destroy(s.context);
    }
    DeleteWithLabel(m_Surface, kMemDefault);
    m_Surface = nullptr;
}

void DisplayManager::Initialize()
{
    // Unlike Instance(), this insists on being first: a manager that already exists, even one made
    // by a mere Instance() call, is reported as an assertion failure and kept.
    if (s_Instance != nullptr)
    {
        HostAssertionFailure("[DisplayManager Initialize] called after creating handler");
        return;
    }
    Instance();
}

DisplayManager& DisplayManager::Instance()
{
    if (s_Instance == nullptr)
    {
        s_Instance = NewWithLabel<DisplayManager>(kMemDefault);
        SetShellDisplayModule(&kModule);
    }
    return *s_Instance;
}

DisplayManager* DisplayManager::Get()
{
    return s_Instance;
}

void DisplayManager::Destroy()
{
    if (s_Instance == nullptr)
        return;
    // The table is withdrawn before the manager is deleted, because some of its functions would
    // create a new one through Instance(). A table set by other code stays.
    if (GetShellDisplayModule() == &kModule)
        SetShellDisplayModule(nullptr);
    DeleteWithLabel(s_Instance, kMemDefault);
    s_Instance = nullptr;
}

void DisplayManager::Present()
{
    m_MainDisplay.Present();
}

void DisplayManager::ReleaseDisplaySurfaces()
{
    // The display keeps its GL buffers and context; just the engine's surfaces are destroyed.
    if (TarvoDisplaySurfaceGLES* surface = m_MainDisplay.GetSurface(); surface != nullptr && surface->context != nullptr)
        DestroyEngineSurfacesGLES(*surface);
}

RenderSurfaceBase* TarvoGetMainDisplayEngineColorBuffer()
{
    // Null while there is no manager or its display has no surface; asking creates neither.
    const TarvoDisplaySurfaceGLES* surface = s_Instance != nullptr ? s_Instance->MainDisplay().GetSurface() : nullptr;
    return surface != nullptr ? surface->engineColorBuffer : nullptr;
}

RenderSurfaceBase* TarvoGetMainDisplayEngineDepthBuffer()
{
    const TarvoDisplaySurfaceGLES* surface = s_Instance != nullptr ? s_Instance->MainDisplay().GetSurface() : nullptr;
    return surface != nullptr ? surface->engineDepthBuffer : nullptr;
}
