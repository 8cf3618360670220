/*
 * Gives the OpenGL ES device a table of functions for its contexts and presents. Initialisation
 * records the master context and sets up the main display, then the surface context is looked up,
 * cached and made current. Later requests reuse that cached pointer until the device's context is
 * destroyed.
 */
#include "Classes/OpenGLESContextBridge.h"
#include "Classes/ShellDisplays.h"
#include "Classes/ShellGraphics.h"
#include "Classes/TarvoFrame.h"
#include "Platform/Host/HostGLContext.h"
#include "Runtime/GfxDevice/opengles/ContextBridgeGLES.h"

namespace
{
HostGLContext* s_MasterContext = nullptr;
HostGLContext* s_MainSurfaceContext = nullptr;

// The main display's surface context; without a display manager the main
// display renders with the master context. Two attempts, as for a display
// still being set up.
HostGLContext* MainSurfaceContext()
{
    // A null answer from the display manager is returned as it is; the master context steps in
    // when there is no manager or it lacks this function.
    const ShellDisplayModule* displays = GetShellDisplayModule();
    if (displays != nullptr && displays->mainDisplayContext != nullptr)
        return displays->mainDisplayContext();
    return TarvoGetMasterEAGLContext();
}

HostGLContext* FetchMainSurfaceContext()
{
    if (s_MainSurfaceContext == nullptr)
        s_MainSurfaceContext = MainSurfaceContext();
    if (s_MainSurfaceContext == nullptr)
        s_MainSurfaceContext = MainSurfaceContext();
    return s_MainSurfaceContext;
}

bool InitMasterContextGLES()
{
    s_MasterContext = TarvoGetMasterEAGLContext();
    // The display is set up before the fetch below, which asks it for its context and caches the
    // answer.
    if (const ShellDisplayModule* displays = GetShellDisplayModule())
        displays->initMainDisplayRendering();
    HostGLContext* context = FetchMainSurfaceContext();
    if (context != nullptr)
        context->MakeCurrent();
    return s_MasterContext != nullptr;
}

bool MakeMainContextCurrentGLES()
{
    HostGLContext* context = FetchMainSurfaceContext();
    if (context != nullptr)
        context->MakeCurrent();
    return true;
}

void ClearCurrentContextGLES()
{
    HostGLContext::ClearCurrent();
}

bool TryRecoverContextGLES(bool* reset)
{
    *reset = false;
    return true;
}

void PresentGLES()
{
    const TarvoFrameStats stats = {};
    TarvoPresentCallback(&stats);
}

void DestroyContextGLES()
{
    // Forgets the pointers without deleting the contexts, so the next fetch looks the surface
    // context up again.
    s_MainSurfaceContext = nullptr;
    s_MasterContext = nullptr;
}

// Handed over by address, so the table needs static storage.
const ContextBridgeGLES kBridge = { InitMasterContextGLES, MakeMainContextCurrentGLES, ClearCurrentContextGLES, TryRecoverContextGLES,
    PresentGLES, DestroyContextGLES, TarvoSelectedRenderingAPI };
}

void InstallOpenGLESContextBridge()
{
    SetContextBridgeGLES(&kBridge);
}
