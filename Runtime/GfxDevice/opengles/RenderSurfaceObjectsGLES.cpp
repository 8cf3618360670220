/*
 * Creates, shares and releases the GL objects behind render surfaces. A surface with a texture id
 * is backed by the texture named in that id's TextureRecordGLES, otherwise by renderbuffers held
 * in the surface itself. Setting a surface up gives it a heap counter; retargeting raises that
 * counter and gives the new id its own copy of the record, so several ids can carry one GL name.
 * Releasing lowers the counter, and the surface that brings it to zero deletes the GL objects.
 */
#include "Runtime/GfxDevice/opengles/RenderSurfaceObjectsGLES.h"
#include <atomic>
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"

namespace
{
enum : uint32_t { kMipsFlag = 0x2, kShadowCompareFlag = 0x8 };
const int32_t kStencilRow = 37;
const uint32_t kExternalTextureDefaultRow = 3; // RGBA8

// The counter lives on the heap because surfaces sharing GL objects point at the same integer. A
// failed allocation gives null, which ReleaseSurfaceObjectsGLES takes to mean that nothing is
// held.
int32_t* NewReferenceCount()
{
    int32_t* count = static_cast<int32_t*>(MallocWithLabel(sizeof(int32_t), alignof(int32_t), kMemGfxDevice));
    if (count != nullptr)
        *count = 1;
    return count;
}

// Counts the levels from the largest side down to 1: 256 x 64 halves 256 eight times and gives 9.
// Depth takes part only for dimension 3.
int32_t FullMipCount(const RenderSurfaceGLES& surface)
{
    int32_t size = surface.width > surface.height ? surface.width : surface.height;
    if (surface.dimension == 3 && surface.depth > size)
        size = surface.depth;
    int32_t count = 1;
    while (size > 1)
    {
        size >>= 1;
        ++count;
    }
    return count;
}

void CreateTextureStorage(GfxDeviceGLES& device, RenderSurfaceGLES& surface, TextureRecordGLES& record, int32_t formatRow)
{
    GLFunctionTable& gl = device.GetFunctionTable();
    record.imageFormat = gl.GetTranslation().GetFormat(formatRow).internalFormat;
    const int32_t mips = (surface.flags & kMipsFlag) != 0 ? FullMipCount(surface) : 1;
    // Dimension 4 takes six layers, one for each cube face, whatever the surface's depth says.
    // Otherwise a depth of 0 or less becomes 1.
    const int32_t depth = surface.dimension == 4 ? 6 : (surface.depth > 0 ? surface.depth : 1);
    // The record keeps the level count this call returns, not the one asked for.
    record.mipCount = static_cast<uint32_t>(gl.CreateTextureStorage(record.name, record.target, formatRow, mips, surface.width, surface.height, depth));
    record.width = static_cast<uint32_t>(surface.width);
    record.height = static_cast<uint32_t>(surface.height);
    record.depth = static_cast<uint32_t>(depth);
    if (surface.dimension == 2)
        gl.SetSamplerParameters(record.target, 1, 1, 0, false, 2, 0.0f, 0);
}
}

// The record gets its name, target and format first, then the id is bound, and only then is
// storage made. Without a texture record that has a name, the surface falls through to
// renderbuffers.
void CreateSurfaceObjectsGLES(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int32_t formatRow, bool depth)
{
    GLFunctionTable& gl = device.GetFunctionTable();
    const GraphicsCaps& caps = GetGraphicsCaps();
    surface.formatIndex = static_cast<uint32_t>(formatRow);
    surface.sharedReferenceCount = NewReferenceCount();
    // Clamped before any object is made, so storage and the tests below see the same count: 8 with
    // a maximum of 4 becomes 4.
    if (surface.samples > caps.gles.maxAASamples)
        surface.samples = caps.gles.maxAASamples;
    // A surface that already has a renderbuffer is given no new texture name.
    if (surface.textureID != 0 && surface.renderbuffer == 0)
    {
        if (TextureRecordGLES* record = GetOrCreateTextureRecordGLES(surface.textureID))
        {
            if (record->name == 0)
            {
                record->name = gl.GenTexture();
                record->target = gl.GetTranslation().GetTarget(surface.dimension >= 2 && surface.dimension <= 7 ? surface.dimension : 2);
            }
            record->formatIndex = static_cast<uint32_t>(formatRow);
        }
    }
    // A none surface leaves with its counter, so it is released like the others, but without
    // storage or renderbuffers.
    if (IsNoneSurface(&surface))
        return;
    const GfxTextureParam binding{ 0, kNoSamplerObject, surface.textureID };
    device.SetTextures(2, 1, &binding);
    TextureRecordGLES* record = surface.textureID != 0 ? FindTextureRecordGLES(surface.textureID) : nullptr;
    if (record != nullptr && record->name != 0)
    {
        CreateTextureStorage(device, surface, *record, formatRow);
        // glTexParameteri acts on the texture bound to the target, so this depends on the bind
        // above. With the compare mode on, a shadow sampler returns whether the reference is at
        // most the stored depth, not the depth itself.
        if (depth && (surface.flags & kShadowCompareFlag) != 0 && surface.samples < 2)
        {
            gl.glTexParameteri(record->target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            gl.glTexParameteri(record->target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        return;
    }
    if (surface.renderbuffer == 0)
        surface.renderbuffer = gl.CreateRenderbuffer(surface.samples, formatRow, surface.width, surface.height);
    // Stencil gets a renderbuffer of its own only when the format carries it, the driver cannot
    // pack it with depth, and the adrenoNoDepthCubemap cap is off. It uses the same sample count
    // as the depth one, as attachments of one framebuffer must agree on it.
    const bool hasStencil = (gl.GetTranslation().GetFormat(formatRow).flags & TextureFormatGL::kStencil) != 0;
    if (hasStencil && !caps.gles.hasPackedDepthStencil && !caps.gles.adrenoNoDepthCubemap)
        surface.stencilRenderbuffer = gl.CreateRenderbuffer(surface.samples, kStencilRow, surface.width, surface.height);
}

void ReleaseSurfaceObjectsGLES(GfxDeviceGLES& device, RenderSurfaceGLES& surface)
{
    if (surface.sharedReferenceCount == nullptr)
        return;
    // fetch_sub returns the value before the subtraction: with two holders it gives 2, left is 1
    // and the GL objects stay. Using that result, not a second read, lets just one caller see
    // zero.
    const int32_t left = std::atomic_ref<int32_t>(*surface.sharedReferenceCount).fetch_sub(1) - 1;
    if (left > 0)
    {
        // The record belongs to this id alone, so it can go, but the GL name inside it is left
        // undeleted because other surfaces still use it. The record is freed only if the map gave
        // up its entry.
        TextureRecordGLES* record = FindTextureRecordGLES(surface.textureID);
        if (record != nullptr && TextureIdMap::Remove(surface.textureID))
            DeleteWithLabel(record, kMemGfxDevice);
        surface.sharedReferenceCount = nullptr;
        return;
    }
    FreeWithLabel(surface.sharedReferenceCount, kMemGfxDevice);
    surface.sharedReferenceCount = nullptr;
    if (surface.textureID != 0)
        device.DeleteTexture(surface.textureID);
    GLFunctionTable& gl = device.GetFunctionTable();
    gl.DeleteRenderbuffer(surface.renderbuffer);
    gl.DeleteRenderbuffer(surface.stencilRenderbuffer);
    surface.renderbuffer = 0;
    surface.stencilRenderbuffer = 0;
}

// The surface must already hold the shared counter and its new id. The counter rises even when
// there is no texture id, since renderbuffers are shared in the same way.
void RetargetSurfaceTextureGLES(RenderSurfaceGLES& surface, TextureID previousTexture)
{
    if (surface.sharedReferenceCount != nullptr)
        std::atomic_ref<int32_t>(*surface.sharedReferenceCount).fetch_add(1);
    if (previousTexture == 0 || surface.textureID == 0)
        return;
    const TextureRecordGLES* previous = FindTextureRecordGLES(previousTexture);
    if (previous == nullptr)
        return;
    // Each id needs its own record because a release deletes the record of its id. A copy the map
    // does not take is freed here.
    TextureRecordGLES* copy = NewWithLabel<TextureRecordGLES>(kMemGfxDevice, *previous);
    if (copy != nullptr && !TextureIdMap::Update(surface.textureID, copy))
        DeleteWithLabel(copy, kMemGfxDevice);
}

void InitNoneSurface(RenderSurfaceGLES& surface, bool colorSurface, int32_t width, int32_t height)
{
    // Saved ahead of the memset, as the caller's backBuffer value must survive it. Everything else
    // is overwritten, including a counter or GL names, so a surface that still holds objects has
    // to be released first.
    const bool backBuffer = surface.backBuffer;
    memset(static_cast<void*>(&surface), 0, sizeof(surface));
    surface.width = width;
    surface.height = height;
    surface.samples = 1;
    surface.flags = RenderSurfaceGLES::kNoneSurfaceFlag;
    surface.dimension = 2;
    surface.colorSurface = colorSurface;
    surface.backBuffer = backBuffer;
    surface.sharedReferenceCount = NewReferenceCount();
}

RenderSurfaceGLES* CreateNoneSurface(bool colorSurface, int32_t width, int32_t height)
{
    GfxDevice* device = GetBackendGfxDeviceUnchecked();
    RenderSurfaceBase* record = device != nullptr ? device->AllocateSurfaceRecord(colorSurface) : nullptr;
    if (record == nullptr)
        return nullptr;
    RenderSurfaceGLES* surface = static_cast<RenderSurfaceGLES*>(record);
    InitNoneSurface(*surface, colorSurface, width, height);
    return surface;
}

RenderSurfaceGLES* InitExternalSurface(RenderSurfaceGLES* surface, const ExternalSurfaceDescGLES& desc)
{
    if (surface == nullptr)
    {
        GfxDevice* device = GetBackendGfxDeviceUnchecked();
        surface = static_cast<RenderSurfaceGLES*>(device != nullptr ? device->AllocateSurfaceRecord(desc.colorSurface) : nullptr);
        if (surface == nullptr)
            return nullptr;
    }
    // Set ahead of the none branch because InitNoneSurface carries this one field through its
    // clearing.
    surface->backBuffer = desc.backBuffer;
    if ((desc.flags & RenderSurfaceGLES::kNoneSurfaceFlag) != 0)
    {
        InitNoneSurface(*surface, desc.colorSurface, desc.width, desc.height);
        return surface;
    }
    memset(static_cast<void*>(surface), 0, sizeof(*surface));
    surface->textureID = desc.texture;
    surface->width = desc.width;
    surface->height = desc.height;
    surface->depth = 1;
    // Kept between 1 and the driver's maximum: with a maximum of 4, 0 gives 1 and 8 gives 4.
    surface->samples = desc.samples < 1 ? 1 : (desc.samples > GetGraphicsCaps().gles.maxAASamples ? GetGraphicsCaps().gles.maxAASamples : desc.samples);
    surface->flags = desc.flags;
    surface->dimension = desc.dimension;
    surface->colorSurface = desc.colorSurface;
    surface->backBuffer = desc.backBuffer;
    surface->sharedReferenceCount = NewReferenceCount();
    surface->renderbuffer = desc.renderbuffer;
    surface->formatIndex = static_cast<uint32_t>(GLTranslationTables::GetFormatRowOfInternalFormat(desc.internalFormat));
    if (desc.texture != 0)
    {
        // The GL name is not set here; RegisterExternalSurfaceTexture writes it into the same
        // record.
        if (TextureRecordGLES* record = GetOrCreateTextureRecordGLES(desc.texture))
        {
            record->formatIndex = surface->formatIndex;
            record->width = static_cast<uint32_t>(desc.width);
            record->height = static_cast<uint32_t>(desc.height);
            record->depth = 1;
            record->mipCount = 1;
        }
    }
    return surface;
}

TextureID RegisterExternalSurfaceTexture(RenderSurfaceGLES* surface, uint32_t glTexture)
{
    TextureID texture = surface != nullptr ? surface->textureID : 0;
    if (texture == 0 && glTexture != 0)
    {
        GfxDevice* device = GetBackendGfxDeviceUnchecked();
        texture = device != nullptr ? device->CreateTextureID() : AllocateTextureID();
    }
    if (texture == 0)
        return 0;
    TextureRecordGLES* record = GetOrCreateTextureRecordGLES(texture);
    if (record == nullptr)
        return texture;
    // A record that already had a name is pointed at the new one; the earlier GL texture is not
    // deleted here.
    record->name = glTexture;
    record->formatIndex = surface != nullptr ? surface->formatIndex : kExternalTextureDefaultRow;
    record->width = surface != nullptr ? static_cast<uint32_t>(surface->width) : 1;
    record->height = surface != nullptr ? static_cast<uint32_t>(surface->height) : 1;
    // Storing the id makes a later call for this surface reuse it instead of allocating another.
    if (surface != nullptr)
        surface->textureID = texture;
    return texture;
}
