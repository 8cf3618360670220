#pragma once
// The OpenGL ES device's render-surface record: the common head, the shared
// reference count of its GL objects, and its GL part.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct RenderSurfaceGLES : RenderSurfaceBase
{
    // A surface whose creation failed or that stands in for an absent one.
    enum : uint32_t { kNoneSurfaceFlag = 0x40 };

    int32_t* sharedReferenceCount;
    // The MSAA colour renderbuffer, or the depth renderbuffer.
    uint32_t renderbuffer;
    // Row of the GL format table.
    uint32_t formatIndex;
    // 0 when the depth renderbuffer carries stencil or there is none.
    uint32_t stencilRenderbuffer;
};
static_assert(sizeof(RenderSurfaceGLES) == 56, "the GLES surface record is 56 bytes");

inline bool IsNoneSurface(const RenderSurfaceBase* surface)
{
    return surface == nullptr || (surface->flags & RenderSurfaceGLES::kNoneSurfaceFlag) != 0;
}
