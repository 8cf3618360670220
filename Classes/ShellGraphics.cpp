#include "Classes/ShellGraphics.h"

#include <unistd.h>
#include "Platform/Host/HostGLContext.h"

static const ShellGraphicsModule* s_Module = nullptr;

const ShellGraphicsModule* GetShellGraphicsModule()
{
    return s_Module;
}

void SetShellGraphicsModule(const ShellGraphicsModule* module)
{
    s_Module = module;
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
        // The master context lives for the rest of the process.
        if (m_MasterContext != nullptr)
            HostGLContext::Destroy(m_MasterContext);
        m_MasterContext = context;
        return true;
    }
    bool OpenMetalBundle() override { return access(kMetalBundlePath, R_OK) == 0; }
    // No Metal layer exists on this host yet.
    bool CreateMetalDevice() override { return false; }
    void UnloadMetalBundle() override {}
    HostGLContext* GetMasterContext() const { return m_MasterContext; }

private:
    HostGLContext* m_MasterContext = nullptr;
};
}

namespace
{
HostRenderingAPIProbes& HostProbes()
{
    static HostRenderingAPIProbes s_Probes;
    return s_Probes;
}
}

IRenderingAPIProbes& GetHostRenderingAPIProbes()
{
    return HostProbes();
}

HostGLContext* TarvoGetMasterEAGLContext()
{
    return HostProbes().GetMasterContext();
}
