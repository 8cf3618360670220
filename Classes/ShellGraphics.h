#pragma once
// What the shell needs of the graphics device and of the system's rendering
// APIs. The graphics module is null until a back end provides it: device
// creation is then skipped, not failed.
#include <cstdint>

class HostGLContext;

struct ShellGraphicsModule
{
    // Reads the command line's graphics-threading options.
    void (*parseThreadingOptions)();
    // Creates and installs the device for the selected API (direct: no
    // render thread); false when none could be created.
    bool (*createDevice)(bool forceDirect);
    void (*destroyDevice)();
    void (*beginFrameStats)();
};

// Null until installed.
const ShellGraphicsModule* GetShellGraphicsModule();
void SetShellGraphicsModule(const ShellGraphicsModule* module);

// The probes that decide which rendering API the system offers.
class IRenderingAPIProbes
{
public:
    virtual ~IRenderingAPIProbes() = default;
    // Creates a context of OpenGL ES api (2 or 3) and keeps it as the master
    // context, replacing an earlier one; false when none could be made.
    virtual bool CreateGLESContext(int32_t api) = 0;
    // Opens the system's Metal bundle and keeps it; false when it is absent.
    virtual bool OpenMetalBundle() = 0;
    // Loads the bundle and creates the system default Metal device; false
    // when there is none.
    virtual bool CreateMetalDevice() = 0;
    virtual void UnloadMetalBundle() = 0;
};

// The host's probes: OpenGL ES contexts on the host's EGL; no Metal bundle.
IRenderingAPIProbes& GetHostRenderingAPIProbes();
// The context the host's probes made for the selected OpenGL ES API; it
// lives until the shutdown destroys it. Null before, or when none was made.
HostGLContext* TarvoGetMasterEAGLContext();
// Destroys the master context (shutdown, after every context sharing with
// it); nothing when there is none.
void TarvoDestroyMasterEAGLContext();
