// The process-wide texture state that makes live textures re-apply their
// settings or upload again, and reloading a texture from its file.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Serialization/PersistentManager.h"

namespace
{
int32_t s_MasterTextureLimit = 0;
// Mode 0 turns anisotropic filtering off, 2 forces it, and other values leave it to each texture.
int32_t s_AnisotropicFilteringMode = 1;
// The limits of the forced mode.
constexpr int32_t kForcedAnisoMinimum = 9;
// Also the upper limit of the unforced mode, where only the minimum drops to 1.
constexpr int32_t kForcedAnisoMaximum = 16;

// Calls action on every live texture, each looked up again by its instance
// ID, so a texture that an earlier call destroyed is skipped.
template<class Action>
void ForEachLiveTexture(Action action)
{
    // The IDs are collected before the first action, so objects created or destroyed by an action
    // do not disturb the loop.
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    Object::FindInstanceIDsOfType(Texture::GetStaticTypeRecord(), instanceIDs, true);
    for (int32_t instanceID : instanceIDs)
        if (Object* object = FindObjectInMemory(instanceID))
            action(static_cast<Texture&>(*object));
}
}

void Texture::SetMasterTextureLimit(int32_t limit, bool reloadTextures)
{
    if (limit == s_MasterTextureLimit)
        return;
    // Stored before the reload, so that an upload asking for the limit gets the new one.
    s_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    ForEachLiveTexture([](Texture& texture) {
        if (!texture.HasReloadableData())
            return;
        // The device copy goes first, then the texture is uploaded anew under the changed limit.
        texture.UnloadFromGfxDevice(false);
        texture.UploadToGfxDevice();
    });
    // Runs after the whole loop, so sprites refresh against textures that have already been
    // reloaded.
    RefreshSpriteRenderData();
}

int32_t Texture::GetMasterTextureLimit()
{
    return s_MasterTextureLimit;
}

void Texture::SetAnisotropicFilteringMode(int32_t mode, bool force)
{
    // Forcing matters when the limits were changed directly through SetGlobalAnisoLimits, which
    // leaves the mode as it was.
    if (mode == s_AnisotropicFilteringMode && !force)
        return;
    s_AnisotropicFilteringMode = mode;
    // A bilinear texture asking for 4 gets 1 in mode 0, 9 in mode 2 and 4 otherwise. The limits
    // must be in place before the loop below, which computes the anisotropy from them.
    if (mode == 0)
        SetGlobalAnisoLimits(1, 1);
    else if (mode == 2)
        SetGlobalAnisoLimits(kForcedAnisoMinimum, kForcedAnisoMaximum);
    else
        SetGlobalAnisoLimits(1, kForcedAnisoMaximum);
    ForEachLiveTexture([](Texture& texture) { texture.ApplySettings(); });
}

int32_t Texture::GetAnisotropicFilteringMode()
{
    return s_AnisotropicFilteringMode;
}

void Texture::ReloadAll(bool unload, bool load, bool forceUnloadAll)
{
    // HasReloadableData is not asked here, unlike in SetMasterTextureLimit; each texture's own
    // overrides decide what happens.
    ForEachLiveTexture([=](Texture& texture) {
        if (unload)
            texture.UnloadFromGfxDevice(forceUnloadAll);
        if (load)
            texture.UploadToGfxDevice();
    });
    RefreshSpriteRenderData();
}

bool Texture::TryReloadFromDisk(const void* pixelData, bool readable)
{
    if (pixelData != nullptr || readable)
        return false;
    // Reading the file overwrites the whole settings record, so a copy carries changes made at run
    // time across the reload.
    const GLTextureSettings settings = m_TextureSettings;
    PersistentManager* manager = GetPersistentManagerPtr();
    if (IsPersistent() && manager != nullptr)
        manager->ReloadFromDisk(*this);
    m_TextureSettings = settings;
    ApplySettings();
    return true;
}

bool Texture::CanReloadFromDisk() const
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return IsPersistent() && manager != nullptr && manager->IsInstanceIDAvailable(GetInstanceID());
}
