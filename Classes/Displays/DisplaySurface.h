#pragma once
// A display's rendering surfaces: the part every rendering API shares, the
// OpenGL ES form, and the parameters each recreation of the main display's
// surfaces is built from.
#include <cstdint>

struct RenderSurfaceBase;
class HostGLContext;
class HostDisplayLayer;

// Built for each recreation of the main display's surfaces.
struct RenderingSurfaceParams
{
    int32_t msaaSampleCount;
    // 0 or less: the screen's size.
    int32_t renderW;
    int32_t renderH;
    int32_t srgb;
    int32_t disableDepthAndStencil;
    // No texture cache on this host: always 0 here.
    int32_t useCVTextureCache;
};

struct TarvoDisplaySurfaceBase
{
    // What the engine renders into (owned through the graphics device).
    RenderSurfaceBase* engineColorBuffer;
    RenderSurfaceBase* engineDepthBuffer;
    // The displayed buffer, only when the engine renders into a separate
    // target.
    RenderSurfaceBase* systemColorBuffer;
    RenderSurfaceBase* systemDepthBuffer;
    uint32_t targetW, targetH;
    uint32_t systemW, systemH;
    // 0 or 1: none.
    int32_t msaaSamples;
    int32_t useCVTextureCache;
    int32_t srgb;
    int32_t disableDepthAndStencil;
    // Screenshots may be read from this surface.
    int32_t allowScreenshot;
    // 2, 3 or 4, as the selected rendering API.
    int32_t api;
};

struct TarvoDisplaySurfaceGLES : TarvoDisplaySurfaceBase
{
    HostDisplayLayer* layer;
    HostGLContext* context;
    uint32_t systemFB, systemColorRB;
    // 0 when the engine renders straight into the system framebuffer.
    uint32_t targetFB, targetColorRT;
    // 0 without anti-aliasing.
    uint32_t msaaFB, msaaColorRB;
    // The target texture's surface when both a multisampled and a target
    // framebuffer exist.
    RenderSurfaceBase* resolvedColorBuffer;
    // 0 with disableDepthAndStencil.
    uint32_t depthRB;
    uint32_t colorFormat;
    uint32_t depthFormat;
};
