/*
 * Owns the pair of textures behind each proxy volume, from creation to destruction.
 * EnsureVolumeTextures brings both slots to the volume's grid and must succeed before there is a
 * texture to fill or read. Readers go through GetCurrentVolumeTexture, which the render record
 * also uses, so both follow the volume's currentTexture. A grid the device refused is remembered
 * in the volume itself.
 */
#include "Runtime/Lighting/Probes/ProxyVolumeTextures.h"

#include <algorithm>
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include "Runtime/Lighting/Probes/ProxyVolumeBounds.h"
#include "Runtime/Lighting/Probes/ProxyVolumeManager.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

namespace
{
const char kVolumeTextureName[] = "LPPV_SHCoefficients";

bool HasSides(const Texture3D& texture, const int32_t (&sides)[3])
{
    return texture.GetDataWidth() == sides[0] && texture.GetDataHeight() == sides[1] && texture.GetLayerCount() == sides[2];
}

// Four floats a texel, no mips, bilinear, clamped; kept readable so that
// every refill writes the block again.
Texture3D* MakeVolumeTexture(const int32_t (&sides)[3])
{
    Object* made = Object::Produce(Texture3D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
    if (made == nullptr)
        return nullptr;
    Texture3D* texture = static_cast<Texture3D*>(made);
    texture->Reset();
    texture->SetHideFlags(61);
    texture->SetName(kVolumeTextureName);
    if (!texture->InitTexture(sides[0], sides[1], sides[2], kTexFormatARGBFloat, false))
    {
        // No slot refers to the object yet, so it has to be destroyed here or it would leak.
        DestroySingleObject(texture);
        return nullptr;
    }
    texture->SetIsReadable(true);
    texture->SetFilterMode(1);
    texture->SetAnisoLevel(0);
    texture->SetWrapMode(1);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return texture;
}

// The slot is reset even when its texture is already gone, so its instance ID is 0 afterwards.
void DestroySlot(PPtr<Texture3D>& slot)
{
    if (Texture3D* texture = slot)
        DestroySingleObject(texture);
    slot = PPtr<Texture3D>();
}
}

LightProbeProxyVolume::~LightProbeProxyVolume()
{
    // The slots only refer to the textures; dropping them with the volume would not destroy the
    // objects.
    DestroyVolumeTextures(*this);
}

bool EnsureVolumeTextures(LightProbeProxyVolume& volume)
{
    // A cell takes four texels side by side in x: a grid of 8, 4, 2 needs a texture of 32 x 4 x 2.
    const int32_t sides[3] = { 4 * int32_t(volume.resolution[0]), int32_t(volume.resolution[1]), int32_t(volume.resolution[2]) };
    // A refused grid returns at once, so callers may ask repeatedly without a new allocation
    // attempt each time.
    if (std::equal(volume.resolution, volume.resolution + 3, volume.refusedResolution))
        return false;
    for (PPtr<Texture3D>& slot : volume.shTextures)
    {
        Texture3D* texture = slot;
        // A texture that already fits stays, with its contents; only the other slot may be remade.
        if (texture != nullptr && HasSides(*texture, sides))
            continue;
        DestroySlot(slot);
        slot = MakeVolumeTexture(sides);
        if (slot.GetInstanceID() == 0)
        {
            // Both slots go, even if the first was made, so a failure never leaves a volume with
            // half its pair.
            DestroyVolumeTextures(volume);
            std::copy(volume.resolution, volume.resolution + 3, volume.refusedResolution);
            return false;
        }
    }
    return true;
}

void DestroyVolumeTextures(LightProbeProxyVolume& volume)
{
    for (PPtr<Texture3D>& slot : volume.shTextures)
        DestroySlot(slot);
}

Texture3D* GetCurrentVolumeTexture(const LightProbeProxyVolume& volume)
{
    // The low bit keeps the index at 0 or 1 whatever the value: 3 picks slot 1.
    return volume.shTextures[volume.currentTexture & 1];
}

ProxyVolumeRenderRecord GetVolumeRenderRecord(const LightProbeProxyVolume& volume)
{
    const Texture3D* texture = GetCurrentVolumeTexture(volume);
    if (texture == nullptr)
        return GetDefaultProxyVolumeRenderRecord();
    ProxyVolumeRenderRecord record;
    record.textureId = static_cast<int32_t>(texture->GetTextureID());
    record.texelSizeX = texture->GetTexelSizeX();
    record.gridBox = GetVolumeGridBox(volume);
    record.worldToVolume = GetVolumeWorldToLocal(volume);
    record.localSpace = volume.boundingBoxMode == kProxyVolumeAutomaticLocal || volume.boundingBoxMode == kProxyVolumeCustomBox;
    return record;
}
