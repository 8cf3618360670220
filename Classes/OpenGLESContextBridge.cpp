#include "Classes/OpenGLESContextBridge.h"
#include "Classes/ShellGraphics.h"
#include "Classes/TarvoFrame.h"
#include "Platform/Host/HostGLContext.h"
#include "Runtime/GfxDevice/opengles/ContextBridgeGLES.h"

namespace
{
HostGLContext* s_MasterContext = nullptr;
HostGLContext* s_MainSurfaceContext = nullptr;

// Until the main display has surfaces of its own, it renders with the
// master context; two attempts, as for a display still being set up.
HostGLContext* FetchMainSurfaceContext()
{
    if (s_MainSurfaceContext == nullptr)
        s_MainSurfaceContext = TarvoGetMasterEAGLContext();
    if (s_MainSurfaceContext == nullptr)
        s_MainSurfaceContext = TarvoGetMasterEAGLContext();
    return s_MainSurfaceContext;
}

bool InitMasterContextGLES()
{
    s_MasterContext = TarvoGetMasterEAGLContext();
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
    s_MainSurfaceContext = nullptr;
    s_MasterContext = nullptr;
}

const ContextBridgeGLES kBridge = { InitMasterContextGLES, MakeMainContextCurrentGLES, ClearCurrentContextGLES, TryRecoverContextGLES,
    PresentGLES, DestroyContextGLES, TarvoSelectedRenderingAPI };
}

void InstallOpenGLESContextBridge()
{
    SetContextBridgeGLES(&kBridge);
}
