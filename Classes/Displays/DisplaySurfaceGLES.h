#pragma once
// The OpenGL ES form of a display's surfaces: the displayed framebuffer over
// the layer's renderbuffer, an optional target framebuffer when the engine
// renders at another size, an optional multisampled one, the depth buffer,
// the engine surfaces around them, and the per-frame resolve, copy, discard
// and present. Every step runs with the surface's context current.
#include <cstdint>
#include "Classes/Displays/DisplaySurface.h"

class HostGLContext;

struct GLESDisplayFlags
{
    bool discardSupported;
    bool msaaSupported;
    bool packedDepthStencilSupported;
};

// Reads the flags for the selected API (2 or 3; any other is an assertion
// failure and leaves them false).
void InitRenderingGLES(int32_t api);
const GLESDisplayFlags& GetGLESDisplayFlags();
// For tests of another device's answers.
void SetGLESDisplayFlags(const GLESDisplayFlags& flags);

// A new context with the given context's API (or api when none) sharing its
// objects.
HostGLContext* CreateSharedEAGLContext(HostGLContext* context, int32_t api);

// Makes previous current again on the calling thread; none leaves it without
// a context.
void RestoreGLContext(HostGLContext* previous);

// Makes a context current for the scope's life when it is not already, and
// restores the previous one at its end.
class GLContextScope
{
public:
    explicit GLContextScope(HostGLContext* context);
    explicit GLContextScope(const TarvoDisplaySurfaceGLES& surface) : GLContextScope(surface.context) {}
    ~GLContextScope();
    GLContextScope(const GLContextScope&) = delete;
    GLContextScope& operator=(const GLContextScope&) = delete;

private:
    HostGLContext* m_Previous;
    bool m_Changed;
};

void CreateSystemBufferGLES(TarvoDisplaySurfaceGLES& surface);
void DestroySystemBufferGLES(TarvoDisplaySurfaceGLES& surface);
void CreateTargetBufferGLES(TarvoDisplaySurfaceGLES& surface);
void DestroyTargetBufferGLES(TarvoDisplaySurfaceGLES& surface);
void CreateDepthBufferGLES(TarvoDisplaySurfaceGLES& surface);
void DestroyDepthBufferGLES(TarvoDisplaySurfaceGLES& surface);
void CreateEngineSurfacesGLES(TarvoDisplaySurfaceGLES& surface);
void DestroyEngineSurfacesGLES(TarvoDisplaySurfaceGLES& surface);
// mainContext: the main display's, for the copy into the system buffer.
void PreparePresentGLES(TarvoDisplaySurfaceGLES& surface, HostGLContext* mainContext);
void PresentSurfaceGLES(TarvoDisplaySurfaceGLES& surface);
