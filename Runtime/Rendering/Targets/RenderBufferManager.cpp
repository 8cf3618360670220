/*
 * Hands out temporary render textures and takes them back, so that a later matching request can
 * reuse one. A request becomes a RenderTextureDesc whose sRGB bit and size are resolved first,
 * because the free list is compared against the resolved description. A texture then moves between
 * two containers: the in-use map, keyed by instance ID, and the free list, stamped with the pass
 * counter at release. GarbageCollect advances that counter and destroys entries that waited too
 * long. Cleanup has to run before CleanupRenderBufferManager, since deleting the manager destroys
 * no textures.
 */
#include "Runtime/Rendering/Targets/RenderBufferManager.h"

#include <cstdio>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

namespace
{
RenderBufferManager* s_RenderBufferManager = nullptr;

const uint32_t kTempBufferHideFlags = 61;
const uint32_t kDescSRGB = RenderTexture::kFlagSRGB;
const uint32_t kDescRandomWrite = RenderTexture::kFlagRandomWrite;
const uint32_t kDescDepthSurfaceHint = RenderTexture::kFlagDepthSurfaceHint;

RenderTexture* ResolveTempTexture(int32_t textureID)
{
    // The ID is looked up again at each use, so a texture destroyed elsewhere comes back as null
    // and not as a dangling pointer.
    return PPtr<RenderTexture>(textureID);
}

bool IsPowerOfTwoTempSide(int32_t side)
{
    // A power of two shares no bit with its predecessor: 256 & 255 is 0, while 300 & 299 is 296.
    // The first test is needed because 0 would pass the bit test.
    return side > 0 && (side & (side - 1)) == 0;
}

// The pool's comparison: plain fields and the flag bits of the match mask;
// mip maps and the shadow sampling mode do not split the pool.
bool TempBufferDescMatches(const RenderTextureDesc& a, const RenderTextureDesc& b)
{
    // Flags outside the mask are ignored: 0x4 and 0x5 both give 0x4 under 0x154 and match. A
    // texture can therefore differ from the request in those bits.
    return a.width == b.width && a.height == b.height && a.antiAliasing == b.antiAliasing && a.volumeDepth == b.volumeDepth
        && a.colorFormat == b.colorFormat && a.depthFormat == b.depthFormat && a.dimension == b.dimension && a.stereoUsage == b.stereoUsage
        && (a.flags & RenderBufferManager::kDescMatchMask) == (b.flags & RenderBufferManager::kDescMatchMask);
}

// The sRGB bit survives only in linear space, and not for the device's
// default HDR format (a float target holds linear values already).
void ResolveTempBufferSRGB(RenderTextureDesc& desc)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // The placeholder formats are resolved in this local only. desc.colorFormat keeps the
    // placeholder, so pool entries are compared by the format the caller named.
    int32_t resolved = desc.colorFormat;
    int32_t defaultHDR = -1;
    if (device != nullptr)
    {
        defaultHDR = device->GetDefaultHDRRenderTextureFormat();
        if (resolved == RenderTexture::kFormatDefaultHDR)
            resolved = defaultHDR;
        else if (resolved == RenderTexture::kFormatDefault)
            resolved = device->GetDefaultRenderTextureFormat();
    }
    const bool keep = (desc.flags & kDescSRGB) != 0 && GetActiveColorSpace() == kLinearColorSpace && resolved != defaultHDR;
    desc.flags = keep ? (desc.flags | kDescSRGB) : (desc.flags & ~kDescSRGB);
}

// Screen-relative sizes (below 1) from the rendering camera's pixel
// viewport: 0 the full size, -n a 1/n part. False when it cannot be done.
bool ResolveTempBufferSize(RenderTextureDesc& desc)
{
    // Both sides must be absolute to skip the camera. With 256 x 0 the test fails and the width is
    // replaced too.
    if (desc.width >= 1 && desc.height >= 1)
        return true;
    if (desc.dimension == kTexDimCube)
        return false;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (camera == nullptr)
        return false;
    const RectInt viewport = camera->GetScreenViewportRectInt();
    // Integer division drops the remainder: for a 1024 x 768 viewport, -2 gives 512 x 384 and -5
    // gives 204 x 153. A positive side that reaches this point takes the full viewport side.
    desc.width = desc.width < 0 ? viewport.width / -desc.width : viewport.width;
    desc.height = desc.height < 0 ? viewport.height / -desc.height : viewport.height;
    return true;
}
}

// Both containers allocate from the node pools, so the pools must be constructed first. Member
// declaration order decides that, not the order written here.
RenderBufferManager::RenderBufferManager()
    : m_ListNodes(kMemPoolAlloc)
    , m_MapNodes(kMemPoolAlloc)
    , m_FreeList(PoolNodeAllocator<FreeEntry>(m_ListNodes))
    , m_InUse(std::less<int32_t>(), PoolNodeAllocator<std::pair<const int32_t, RenderTextureDesc>>(m_MapNodes))
    , m_CurrentStereoUsage(0)
    , m_CreatedCount(0)
    , m_FrameCounter(0)
{
}

RenderBufferManager::~RenderBufferManager() = default;

RenderTexture* RenderBufferManager::GetTempBuffer(int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat, int32_t requestFlags,
    int32_t readWrite, int32_t stereoUsage, int32_t antiAliasing)
{
    return GetTempBufferSlices(width, height, depthFormat, colorFormat, requestFlags, 1, readWrite, stereoUsage, antiAliasing);
}

RenderTexture* RenderBufferManager::GetTempBufferSlices(int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat,
    int32_t requestFlags, int32_t volumeDepth, int32_t readWrite, int32_t stereoUsage, int32_t antiAliasing)
{
    RenderTextureDesc desc = {};
    desc.width = width;
    desc.height = height;
    desc.antiAliasing = antiAliasing;
    desc.volumeDepth = volumeDepth;
    desc.colorFormat = colorFormat;
    desc.depthFormat = depthFormat;
    // The cube bit wins when a request sets both the cube and the array bit.
    desc.dimension = (requestFlags & kTempBufferCube) != 0 ? kTexDimCube : (requestFlags & kTempBufferArray) != 0 ? kTexDim2DArray : kTexDim2D;
    desc.shadowSamplingMode = 2;
    desc.stereoUsage = stereoUsage;
    desc.flags = RenderTexture::kFlagGenerateMips | RenderTexture::kFlagAllowVerticalFlip;
    // This only asks for sRGB; ResolveTempBufferSRGB may clear the bit again.
    if (readWrite != kTempBufferReadWriteLinear)
        desc.flags |= kDescSRGB;
    if ((requestFlags & kTempBufferRandomWrite) != 0)
        desc.flags |= kDescRandomWrite;
    if ((requestFlags & kTempBufferDeferredCreation) != 0)
        desc.flags |= kDescDeferredCreation;
    if ((requestFlags & kTempBufferDepthSurfaceHint) != 0)
        desc.flags |= kDescDepthSurfaceHint;
    return GetTempBufferFromDesc(desc);
}

RenderTexture* RenderBufferManager::GetTempBufferFromDesc(RenderTextureDesc& desc)
{
    // Both resolve steps must precede the search, because they change fields that the comparison
    // reads.
    ResolveTempBufferSRGB(desc);
    if (!ResolveTempBufferSize(desc))
        return nullptr;
    if (desc.dimension == kTexDimCube && (desc.width != desc.height || !IsPowerOfTwoTempSide(desc.width)))
        return nullptr;
    if (desc.antiAliasing != 1 && desc.antiAliasing != 2 && desc.antiAliasing != 4 && desc.antiAliasing != 8)
        return nullptr;
    for (FreeList::iterator entry = m_FreeList.begin(); entry != m_FreeList.end(); ++entry)
    {
        // An entry whose texture is gone is passed over but stays in the list; GarbageCollect
        // removes it. The search runs from the front and releases append at the back, so the
        // longest-waiting match is taken first.
        if (TempBufferDescMatches(entry->desc, desc) && ResolveTempTexture(entry->textureID) != nullptr)
            return ReuseFreeTexture(entry, desc);
    }
    return CreateTexture(desc);
}

RenderTexture* RenderBufferManager::ReuseFreeTexture(FreeList::iterator entry, const RenderTextureDesc& request)
{
    RenderTexture* texture = ResolveTempTexture(entry->textureID);
    // The map gets the entry's own description and not the request's, so mip and shadow fields
    // still describe this texture. The copy must come before the erase, which invalidates the
    // iterator.
    m_InUse[entry->textureID] = entry->desc;
    m_FreeList.erase(entry);
    // Whatever the last user set, a reused texture samples bilinear,
    // clamped, without anisotropy.
    GLTextureSettings& settings = texture->GetSettings();
    // Reset supplies the filter mode; the next two lines then override its anisotropy and wrap
    // mode before everything is applied.
    settings.Reset();
    settings.m_Aniso = 0;
    settings.m_WrapMode = 1;
    texture->ApplySettings();
    // The deferred bit is not in the match mask, so such a request can land on a texture that
    // already has surfaces. Its old contents are then discarded.
    if ((request.flags & kDescDeferredCreation) != 0 && texture->IsCreated())
        texture->DiscardContents(true, true);
    texture->SetTexelHeightSign(true);
    return texture;
}

RenderTexture* RenderBufferManager::CreateTexture(const RenderTextureDesc& desc)
{
    // Counted before the object is produced, so the first texture is number 1 and a failed attempt
    // uses up a number as well.
    ++m_CreatedCount;
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kTempBufferHideFlags);
    char name[64];
    std::snprintf(name, sizeof(name), "TempBuffer %d %ix%i", m_CreatedCount, desc.width, desc.height);
    texture->SetName(name);
    texture->SetRenderTextureDesc(desc);
    texture->AwakeAfterLoad(AwakeFromLoadMode(4));
    if ((desc.flags & kDescDeferredCreation) == 0)
        texture->Create();
    // The resolved description is stored, and it moves to the free list on release, where later
    // requests are compared with it.
    m_InUse[texture->GetInstanceID()] = desc;
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    InUseMap::iterator found = m_InUse.find(texture->GetInstanceID());
    // A second release of the same texture also ends here, because the first one took its ID out
    // of the map.
    if (found == m_InUse.end())
    {
        ErrorString("Attempting to release RenderTexture that were not gotten as a temp buffer", texture->GetInstanceID());
        return;
    }
    // The entry is built from the map node, so it must be pushed before that node is erased.
    m_FreeList.push_back(FreeEntry{ m_FrameCounter, found->first, found->second });
    m_InUse.erase(found);
}

void RenderBufferManager::GarbageCollect(int32_t maximumAge)
{
    // The counter wraps like any 32-bit integer; so do the ages.
    m_FrameCounter = int32_t(uint32_t(m_FrameCounter) + 1u);
    for (FreeList::iterator entry = m_FreeList.begin(); entry != m_FreeList.end();)
    {
        // Unsigned subtraction keeps ages right across the wrap: a stamp of 2147483647 and a
        // counter of -2147483648 give age 1. With maximumAge 15, an entry survives 15 passes and
        // goes on the 16th.
        const int32_t age = int32_t(uint32_t(m_FrameCounter) - uint32_t(entry->releaseStamp));
        if (age > maximumAge || age < 0)
        {
            if (RenderTexture* texture = ResolveTempTexture(entry->textureID))
                DestroyOneObject(texture);
            entry = m_FreeList.erase(entry);
        }
        else
        {
            ++entry;
        }
    }
}

void RenderBufferManager::Cleanup()
{
    for (const auto& inUse : m_InUse)
    {
        if (RenderTexture* texture = ResolveTempTexture(inUse.first))
            DestroyOneObject(texture);
    }
    m_InUse.clear();
    for (const FreeEntry& entry : m_FreeList)
    {
        if (RenderTexture* texture = ResolveTempTexture(entry.textureID))
            DestroyOneObject(texture);
    }
    m_FreeList.clear();
}

void InitializeRenderBufferManager()
{
    // A repeated call keeps the existing pool along with its textures.
    if (s_RenderBufferManager == nullptr)
        s_RenderBufferManager = NewWithLabel<RenderBufferManager>(kMemRenderer);
}

void CleanupRenderBufferManager()
{
    DeleteWithLabel(s_RenderBufferManager, kMemRenderer);
    // Clearing the pointer makes the getter return null and lets a later initialization build a
    // new pool.
    s_RenderBufferManager = nullptr;
}

RenderBufferManager* GetRenderBufferManager()
{
    return s_RenderBufferManager;
}
