/*
 * Holds the installed graphics module and the master OpenGL ES context. The host's probes create
 * that context while an API is being chosen; it then stays here until it is replaced or destroyed
 * at shutdown.
 */
#include "Classes/ShellGraphics.h"

#include <unistd.h>
#include "Platform/Host/HostGLContext.h"

static const ShellGraphicsModule* s_GraphicsModule = nullptr;
static HostGLContext* s_ShellMasterContext = nullptr;

const ShellGraphicsModule* GetShellGraphicsModule()
{
    return s_GraphicsModule;
}

void SetShellGraphicsModule(const ShellGraphicsModule* module)
{
    s_GraphicsModule = module;
}

namespace
{
const char kMetalBundlePath[] = "/System/Library/Frameworks/Metal.framework";

class HostRenderingAPIProbes : public IRenderingAPIProbes
{
public:
    bool CreateGLESContext(int32_t api) override
    {
        HostGLContext* context = HostGLContext::Create(api);
        if (context == nullptr)
            return false;
        // The old context goes only once the new one exists, so a failed attempt leaves the
        // earlier master in place.
        if (s_ShellMasterContext != nullptr)
            HostGLContext::Destroy(s_ShellMasterContext);
        s_ShellMasterContext = context;
        return true;
    }
    // Only tests that the path is readable and loads nothing, which leaves UnloadMetalBundle
    // nothing to undo.
    bool OpenMetalBundle() override { return access(kMetalBundlePath, R_OK) == 0; }
    // No Metal layer exists on this host yet.
    bool CreateMetalDevice() override { return false; }
    void UnloadMetalBundle() override {}
};
}

IRenderingAPIProbes& GetHostRenderingAPIProbes()
{
    static HostRenderingAPIProbes s_Probes;
    return s_Probes;
}

HostGLContext* TarvoGetMasterEAGLContext()
{
    return s_ShellMasterContext;
}

void TarvoDestroyMasterEAGLContext()
{
    HostGLContext::Destroy(s_ShellMasterContext);
    // Cleared so that the getter does not hand out a destroyed context.
    s_ShellMasterContext = nullptr;
}
