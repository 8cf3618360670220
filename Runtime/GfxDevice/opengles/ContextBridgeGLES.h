#pragma once
// How the OpenGL ES device reaches the platform's GL contexts: it never
// creates or binds a context itself, it asks the shell through this bridge.
// Null until the shell installs one; a device cannot be created without it.
#include <cstdint>

struct ContextBridgeGLES
{
    // Prepares the shell's master context and makes the main context current;
    // false when there is no master context.
    bool (*InitMasterContextGLES)();
    // Makes the main context current on the calling thread.
    bool (*MakeMainContextCurrentGLES)();
    // Leaves the calling thread without a current context.
    void (*ClearCurrentContextGLES)();
    // Whether the context was re-created (reset); true when the device may go on.
    bool (*TryRecoverContextGLES)(bool* reset);
    // Presents the main render buffer.
    void (*PresentGLES)();
    // Releases what InitMasterContextGLES prepared.
    void (*DestroyContextGLES)();
    // The rendering API the shell selected: 2 OpenGL ES 2, 3 OpenGL ES 3, 4 Metal, 0 none.
    int32_t (*TarvoSelectedRenderingAPI)();
};

const ContextBridgeGLES* GetContextBridgeGLES();
// Installs the bridge (null removes it); main thread, before device creation.
void SetContextBridgeGLES(const ContextBridgeGLES* bridge);
