#pragma once
// RenderBufferManager: the engine-wide pool of temporary render textures.
// Callers ask for a texture by description and give it back; a released
// texture waits on a free list for the next request that matches, and one
// nobody asked for during 15 frames is destroyed. Free entries hold
// instance IDs only: a pooled texture someone else destroyed is never
// matched again and its entry drops out when it ages. Main thread only.
#include <cstdint>
#include <list>
#include <map>
#include "Runtime/Core/Containers/PoolNodeAllocator.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"

// Request flags of GetTempBuffer and GetTempBufferSlices.
enum TempBufferRequestFlags : int32_t
{
    kTempBufferCube = 0x1,
    kTempBufferDeferredCreation = 0x2,
    kTempBufferDepthSurfaceHint = 0x4,
    kTempBufferRandomWrite = 0x10,
    kTempBufferArray = 0x20
};

// Read/write modes: 0 and 2 ask for sRGB (the colour space decides), 1 for
// linear.
enum TempBufferReadWrite : int32_t
{
    kTempBufferReadWriteDefault = 0,
    kTempBufferReadWriteLinear = 1,
    kTempBufferReadWriteSRGB = 2
};

class RenderBufferManager
{
public:
    // Flag bits of RenderTextureDesc the pool treats itself.
    enum : uint32_t
    {
        kDescDeferredCreation = 0x20,
        // Bits a pooled texture must match besides the plain fields: sRGB,
        // random write, 6 and 8.
        kDescMatchMask = 0x154
    };
    enum : int32_t { kDefaultMaximumAge = 15 };

    RenderBufferManager();
    ~RenderBufferManager();
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    RenderTexture* GetTempBuffer(int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat, int32_t requestFlags,
        int32_t readWrite, int32_t stereoUsage, int32_t antiAliasing);
    RenderTexture* GetTempBufferSlices(int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat, int32_t requestFlags,
        int32_t volumeDepth, int32_t readWrite, int32_t stereoUsage, int32_t antiAliasing);
    // Writes the resolved size and sRGB bit back into desc. Null, without a
    // message, for a request that cannot be met: a screen-relative cube, a
    // screen-relative size without a current camera, a cube that is not a
    // power-of-two square, anti-aliasing other than 1, 2, 4 or 8.
    RenderTexture* GetTempBufferFromDesc(RenderTextureDesc& desc);
    // Null is ignored; a texture not handed out by the pool is reported and
    // left alone.
    void ReleaseTempBuffer(RenderTexture* texture);
    // One ageing pass: free textures released more than maximumAge passes
    // ago (or whose age wrapped below 0) are destroyed.
    void GarbageCollect(int32_t maximumAge);
    // Destroys every texture the pool knows, in use or free.
    void Cleanup();

    int32_t GetCurrentStereoUsage() const { return m_CurrentStereoUsage; }
    void SetCurrentStereoUsage(int32_t usage) { m_CurrentStereoUsage = usage; }
    int32_t GetCreatedCount() const { return m_CreatedCount; }
    size_t GetFreeCount() const { return m_FreeList.size(); }
    size_t GetInUseCount() const { return m_InUse.size(); }

private:
    struct FreeEntry
    {
        int32_t releaseStamp;
        int32_t textureID;
        RenderTextureDesc desc;
    };
    typedef std::list<FreeEntry, PoolNodeAllocator<FreeEntry>> FreeList;
    typedef std::map<int32_t, RenderTextureDesc, std::less<int32_t>, PoolNodeAllocator<std::pair<const int32_t, RenderTextureDesc>>> InUseMap;

    RenderTexture* ReuseFreeTexture(FreeList::iterator entry, const RenderTextureDesc& request);
    RenderTexture* CreateTexture(const RenderTextureDesc& desc);

    // List and map nodes come from two fixed-size node pools, made on first
    // use and gone with the pool, after the containers.
    NodePool m_ListNodes;
    NodePool m_MapNodes;
    FreeList m_FreeList;
    InUseMap m_InUse;
    int32_t m_CurrentStereoUsage;
    int32_t m_CreatedCount;
    int32_t m_FrameCounter;
};

// Made once during the engine's start-up, before any graphics work.
void InitializeRenderBufferManager();
// Deletes the pool's storage near the end of shutdown; its textures went
// earlier with Cleanup.
void CleanupRenderBufferManager();
// Null before start-up and after shutdown.
RenderBufferManager* GetRenderBufferManager();
