#pragma once
// The neighbours textures call that do not exist yet, each null until its
// module installs it, and skipped while null: the asynchronous upload
// manager, the sprites' refresh after textures were reloaded, the custom
// render textures' update and the global shader property sheet.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture;
class ShaderPropertySheet;

// An upload of streamed texture data: the values the texture fills before it
// queues the request (the manager keeps the rest of its record).
struct AsyncUploadRequest
{
    TextureID textureID = 0;
    // The 2D family: the alternative (padded) device texture.
    TextureID secondaryTextureID = 0;
    int32_t width = 0;
    int32_t height = 0;
    // The device upload's kind argument: 1 for the 2D family, else 0.
    int32_t uploadFlags = 0;
    float mipBias = 0.0f;
    // Mip count (bits 0-7), anisotropy (8-13), dimension (14-17), usage mode
    // (18-21), filter (22-24), wrap (25-26), colour space (27-28).
    uint32_t bits = 0;
    // Top mip levels to skip.
    int32_t limit = 0;
    Texture* texture = nullptr;
    // Filled by the texture's kind: where the data lies and how it is stored.
    core::string filePath;
    uint32_t fileOffset = 0;
    uint64_t dataSize = 0;
    int32_t format = 0;
    core::string name;
    // Arrays, volumes and cube maps: bytes of one image (cube face) and of
    // one array element or cube-array face, the depth (volume depth or array
    // elements) and the cube maps of a cube-map array.
    uint64_t imageSize = 0;
    uint64_t sliceSize = 0;
    int32_t depth = 0;
    int32_t cubemapCount = 0;
    // The 2D family: the levels that remain after the skipped ones (width
    // and height are then those of the first level sent), the images, and a
    // flag word (bit 31 mipmaps, bit
    // 30 the device size differs from the data size, bit 29 the data is
    // converted, low byte the level count). Converted data goes up in
    // convertedFormat at the device size, convertedSize bytes, where the
    // texture's own format would take deviceSizeInOwnFormat bytes.
    int32_t mipCount = 0;
    int32_t imageCount = 0;
    uint32_t layoutFlags = 0;
    int32_t convertedFormat = 0;
    int32_t deviceWidth = 0;
    int32_t deviceHeight = 0;
    uint64_t convertedSize = 0;
    uint64_t deviceSizeInOwnFormat = 0;
};

// A queued request and the fence it had when queued; the request is done
// once its fence moved on.
struct AsyncUploadHandle
{
    AsyncUploadRequest* request = nullptr;
    int32_t fence = 0;
};

class IAsyncUploadManager
{
public:
    virtual ~IAsyncUploadManager() = default;

    // A request record from the manager's pool; null when none can be had.
    virtual AsyncUploadRequest* NewRequest() = 0;
    // Queues a filled request.
    virtual AsyncUploadHandle QueueRequest(AsyncUploadRequest* request) = 0;
    virtual bool IsRequestDone(const AsyncUploadHandle& handle) const = 0;
};

IAsyncUploadManager* GetAsyncUploadManager();
void SetAsyncUploadManager(IAsyncUploadManager* manager);

// Every sprite marks its render data for refresh; installed by the sprites.
using SpriteRenderDataRefresh = void (*)();
void SetSpriteRenderDataRefresh(SpriteRenderDataRefresh refresh);
// Runs the installed refresh, if any.
void RefreshSpriteRenderData();

// The custom render textures' frame update; installed by the camera
// library, which draws them.
using CustomRenderTexturesUpdate = void (*)();
void SetCustomRenderTexturesUpdate(CustomRenderTexturesUpdate update);
// Runs the installed update, if any.
void RunCustomRenderTexturesUpdate();

// The global shader property sheet, or null while it does not exist.
using GlobalPropertySheetProvider = ShaderPropertySheet* (*)();
void SetGlobalPropertySheetProvider(GlobalPropertySheetProvider provider);
ShaderPropertySheet* GetGlobalPropertySheet();
