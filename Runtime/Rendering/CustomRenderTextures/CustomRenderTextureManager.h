#pragma once
// The process-wide manager of custom render textures: every frame it ticks
// every texture, initialises and updates the queued ones (a texture after
// those it reads) and draws their update zones. Made with the rendering
// module, initialised lazily on its first update. Main thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class CustomRenderTexture;
class Material;
struct DeviceDepthState;

class CustomRenderTextureManager
{
public:
    typedef dynamic_array<CustomRenderTexture*> TextureList;

    CustomRenderTextureManager();
    ~CustomRenderTextureManager();
    CustomRenderTextureManager(const CustomRenderTextureManager&) = delete;
    CustomRenderTextureManager& operator=(const CustomRenderTextureManager&) = delete;

    // The frame's run; once a frame unless forced.
    void Update(bool force);
    // The blit material and depth state made anew; every texture's update
    // material gets 16-entry zone arrays and every texture is queued for
    // initialisation and (unless realtime) for update.
    void OnGraphicsReset();

    // A texture joins: every list it belongs to by its modes, and its
    // dependencies recorded at the next update.
    void Add(CustomRenderTexture& texture);
    // A texture leaves every list.
    void Remove(CustomRenderTexture& texture);
    // Into toInitialize unless realtime or already there.
    void QueueInitialize(CustomRenderTexture& texture);
    // Into toUpdate unless realtime or already there.
    void QueueUpdate(CustomRenderTexture& texture);

    // Orders the list so every texture comes after those it reads (directly
    // or through others); textures reading none first.
    static void SortByDependencies(TextureList& textures);

    const TextureList& GetAll() const { return m_All; }
    Material* GetBlitMaterial() const { return m_BlitMaterial; }

private:
    void CreateDeviceObjects();
    void InitializeTextures(const TextureList& textures);
    void UpdateTextures(TextureList& textures, bool sort);
    void InitializeSlice(CustomRenderTexture& texture, int32_t slice);
    void UpdateTexture(CustomRenderTexture& texture);
    void UpdateSlice(CustomRenderTexture& texture, int32_t slice);
    void SetZoneArrays(Material& material, const CustomRenderTexture& texture, int32_t first, int32_t count);

    TextureList m_All;
    TextureList m_ToInitialize;
    TextureList m_ToInitializeRealtime;
    TextureList m_ToUpdateRealtime;
    TextureList m_ToUpdate;
    TextureList m_DependencyDirty;
    Material* m_BlitMaterial = nullptr;
    const DeviceDepthState* m_DepthState = nullptr;
    bool m_Initialized = false;
    bool m_SortRealtime = false;
    int32_t m_LastFrame = -1;
    // The property names the draws set, interned once.
    int32_t m_PropertyIDs[8];
};

// Null before the rendering module starts and after it stops.
CustomRenderTextureManager* GetCustomRenderTextureManager();
void CreateCustomRenderTextureManager();
void DestroyCustomRenderTextureManager();
