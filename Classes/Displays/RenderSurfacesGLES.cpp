/*
 * Wraps a display's own GL objects in the engine's surface records and routes framebuffer work
 * through the OpenGL ES back end. Callers make a colour and a depth surface, register the
 * framebuffer that belongs to the pair, and can then bind the pair as a render target or install
 * it as the back buffer. The functions fetch the back-end device anew and do nothing, or return
 * null or false, when it is absent or of another kind. Surface records own a texture id and a
 * reference count, which are released before a record is reused or freed.
 */
#include "Classes/Displays/RenderSurfacesGLES.h"

#include "Classes/Engine/ScreenManagerIPhone.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceObjectsGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"

namespace
{
// The renderer is tested before the cast, because static_cast does not check that the device
// really is a GfxDeviceGLES.
GfxDeviceGLES* BackendGLES()
{
    GfxDevice* device = GetBackendGfxDeviceUnchecked();
    if (device == nullptr)
        return nullptr;
    const GfxRendererID renderer = device->GetRenderer();
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x ? static_cast<GfxDeviceGLES*>(device) : nullptr;
}

// Unchecked as well: the surface must come from the OpenGL ES back end. Null stays null, which
// InitSurface relies on when there is no existing surface.
RenderSurfaceGLES* AsGLES(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceGLES*>(surface);
}

// What a surface record holds of its own: the texture id and record that
// stand for the display's GL texture, and its reference count.
void ForgetSurfaceRecordParts(RenderSurfaceGLES& surface)
{
    // The record is looked up before the id is removed from the map, and deleted only if the
    // removal succeeded. Clearing both fields afterwards keeps a second call from releasing them
    // again.
    if (surface.textureID != 0)
    {
        TextureRecordGLES* record = FindTextureRecordGLES(surface.textureID);
        if (record != nullptr && TextureIdMap::Remove(surface.textureID))
            DeleteWithLabel(record, kMemGfxDevice);
        surface.textureID = 0;
    }
    FreeWithLabel(surface.sharedReferenceCount, kMemGfxDevice);
    surface.sharedReferenceCount = nullptr;
}

// When existing is given, its old texture id and reference count are released before the same
// record is filled again. Without an OpenGL ES back end the result is null and existing is left as
// it was.
RenderSurfaceBase* InitSurface(RenderSurfaceBase* existing, const ExternalSurfaceDescGLES& desc)
{
    if (BackendGLES() == nullptr)
        return nullptr;
    if (existing != nullptr)
        ForgetSurfaceRecordParts(*AsGLES(existing));
    return InitExternalSurface(AsGLES(existing), desc);
}

// Registering and binding both build their setup here, so a pair is described with the same mip
// level and face each time. Change these values for both or for neither.
void SetSetup(RenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    InitRenderTargetSetup(setup, color, depth);
    setup.mipLevel = 0;
    setup.cubeFace = -1;
}
}

RenderSurfaceBase* TarvoCreateRenderSurfaceGLES(RenderSurfaceBase* existing, bool isColor, uint32_t texture, uint32_t renderbuffer, uint32_t format,
    const DisplaySurfaceDesc& desc)
{
    GfxDeviceGLES* device = BackendGLES();
    if (device == nullptr)
        return nullptr;
    const ExternalSurfaceDescGLES external = { isColor, true, 2, 0, renderbuffer, format, 0, desc.width, desc.height, desc.samples };
    RenderSurfaceBase* surface = InitSurface(existing, external);
    // The description carries only the renderbuffer; a texture is attached afterwards.
    // TarvoBlitToSystemBuffer skips a source whose textureID is 0, so a surface meant to be copied
    // needs a texture here.
    if (surface != nullptr && texture != 0)
        RegisterExternalSurfaceTexture(AsGLES(surface), texture);
    return surface;
}

RenderSurfaceBase* TarvoCreateDummySurface(RenderSurfaceBase* existing, bool isColor, const DisplaySurfaceDesc& desc)
{
    // Renderbuffer and format are 0 and the flag marks the missing storage. The sample count is
    // fixed at 1, whatever desc.samples says.
    const ExternalSurfaceDescGLES external = { isColor, true, 2, 0, 0, 0, RenderSurfaceGLES::kNoneSurfaceFlag, desc.width, desc.height, 1 };
    return InitSurface(existing, external);
}

void TarvoDestroyRenderSurface(RenderSurfaceBase* surface)
{
    GfxDeviceGLES* device = BackendGLES();
    if (surface == nullptr || device == nullptr)
        return;
    // The parts go first, since their pointers live in the record that the next call frees. The
    // caller must drop its pointer afterwards.
    ForgetSurfaceRecordParts(*AsGLES(surface));
    device->FreeSurfaceRecord(surface);
}

void TarvoRegisterFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    GfxDeviceGLES* device = BackendGLES();
    if (device == nullptr || color == nullptr || depth == nullptr)
        return;
    RenderTargetSetup setup;
    SetSetup(setup, color, depth);
    GLFunctionTable& table = device->GetFunctionTable();
    // Framebuffer objects are not shared between GL contexts, so the name is stored together with
    // the current context. With another context current, the same number would mean a different
    // object.
    GetActiveFramebufferManager(*device).RegisterFramebuffer(setup, GLContextObject{ framebuffer, table.GetCurrentContext() });
}

void TarvoBindFramebuffer(int32_t kind, uint32_t framebuffer)
{
    if (GfxDeviceGLES* device = BackendGLES())
    {
        GLFunctionTable& table = device->GetFunctionTable();
        table.BindFramebuffer(kind, GLContextObject{ framebuffer, table.GetCurrentContext() });
    }
}

void TarvoBindRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDeviceGLES* device = BackendGLES();
    if (device == nullptr || color == nullptr || depth == nullptr)
        return;
    RenderTargetSetup setup;
    SetSetup(setup, color, depth);
    SetRenderTargets(*device, setup);
}

void TarvoBlitToSystemBuffer(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth)
{
    GfxDeviceGLES* device = BackendGLES();
    if (device == nullptr || source == nullptr || source->textureID == 0)
        return;
    // The display code may have changed GL state behind the device's back, so cached state is
    // dropped before the engine binds and draws.
    device->InvalidateState();
    // Both system surfaces must be non-null, because TarvoBindRenderTarget binds nothing
    // otherwise.
    TarvoBindRenderTarget(systemColor, systemDepth);
    const ColorRGBAf black(0, 0, 0, 0);
    device->Clear(kGfxClearColor, black, 1.0f, 0);
    BlitProgramGLES& blit = GetActiveFramebufferManager(*device).GetBlitProgram();
    // If the blit program cannot be created, the buffer keeps the cleared colour, zero in all four
    // channels.
    if (blit.Create(*device, 0, false))
        blit.DrawFull(*device, source->textureID);
}

void TarvoSetBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDeviceGLES* device = BackendGLES();
    if (device == nullptr || color == nullptr || depth == nullptr)
        return;
    GfxDevice& front = GetGfxDevice();
    // With threaded rendering the front device is a different object from the back end. The API
    // context is then acquired before the back end is called directly and released after the last
    // such call; the null checks come earlier, so no return leaves it acquired.
    const bool threaded = &front != static_cast<GfxDevice*>(device);
    if (threaded)
        front.AcquireApiContext();
    device->SetBackBufferColorDepthSurface(color, depth);
    if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
        screen->SetScreenSize(color->width, color->height);
    TarvoBindRenderTarget(color, depth);
    if (threaded)
        front.ReleaseApiContext();
}

void TarvoDiscardFramebuffer(uint32_t target, int32_t count, const uint32_t* attachments)
{
    GfxDeviceGLES* device = BackendGLES();
    // The entry point is null where the context does not offer it. Skipping the call is harmless
    // to the image, as invalidation is only a hint that the contents are no longer needed.
    if (device != nullptr && device->GetFunctionTable().glInvalidateFramebuffer != nullptr)
        device->GetFunctionTable().glInvalidateFramebuffer(target, count, attachments);
}

bool TarvoQueryGLExtension(const char* name)
{
    GfxDeviceGLES* device = BackendGLES();
    return device != nullptr && device->GetFunctionTable().QueryExtension(name);
}
