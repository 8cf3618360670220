#include "Runtime/Lighting/Probes/ProxyVolumeManager.h"

#include <algorithm>
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"
#include "Runtime/Lighting/Probes/LightProbes.h"
#include "Runtime/Lighting/Probes/ProxyVolumeBounds.h"
#include "Runtime/Lighting/Probes/ProxyVolumeFill.h"
#include "Runtime/Lighting/Probes/ProxyVolumeSizing.h"
#include "Runtime/Lighting/Probes/ProxyVolumeTextures.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"

namespace
{
ProxyVolumeManager* s_ProxyVolumes = nullptr;

bool TierEnablesProxyVolumes()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->GetTierSettings(GetGraphicsCaps().activeTier).enableLPPV;
}

bool SceneHasLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr && settings->HasLightProbes();
}
}

ProxyVolumeManager::ProxyVolumeManager()
    : m_Volumes(kMemDynamicArray), m_RenderRecords(kMemRenderer)
{
}

void ProxyVolumeManager::AddVolume(LightProbeProxyVolume& volume)
{
    if (std::find(m_Volumes.begin(), m_Volumes.end(), &volume) == m_Volumes.end())
        m_Volumes.push_back(&volume);
}

void ProxyVolumeManager::RemoveVolume(LightProbeProxyVolume& volume)
{
    auto found = std::find(m_Volumes.begin(), m_Volumes.end(), &volume);
    if (found == m_Volumes.end())
        return;
    // The later volumes keep their order; their indices move at the next
    // update.
    std::copy(found + 1, m_Volumes.end(), found);
    m_Volumes.pop_back();
}

void ProxyVolumeManager::Update()
{
    if (m_Volumes.empty())
        return;
    m_RenderRecords.clear();
    m_Enabled = SceneHasLightProbes() && IsProxyVolumeSupported() && TierEnablesProxyVolumes();
    for (size_t i = 0; i < m_Volumes.size(); ++i)
        UpdateVolume(*m_Volumes[i], static_cast<uint16_t>(i));
}

void ProxyVolumeManager::UpdateVolume(LightProbeProxyVolume& volume, uint16_t index)
{
    volume.managerIndex = index;
    UpdateVolumeBounds(volume);
    UpdateVolumeResolution(volume);
    if (m_Enabled && (volume.refreshMode == kProxyVolumeRefreshEveryFrame || volume.dirty))
        RefillVolume(volume);
    m_RenderRecords.push_back(GetVolumeRenderRecord(volume));
}

void ProxyVolumeManager::RefillVolume(LightProbeProxyVolume& volume)
{
    // Without the textures the grid's error was logged; the renderers keep
    // the default record until the grid changes.
    const bool made = EnsureVolumeTextures(volume);
    volume.dirty = false;
    const ILightProbeAsset* probes = GetLightProbes();
    if (!made || probes == nullptr)
        return;
    LightProbesView view;
    probes->GetView(view);
    FillVolumeCoefficients(volume, view);
    if (Texture3D* texture = GetCurrentVolumeTexture(volume))
        texture->UploadTexture();
}

int32_t ProxyVolumeManager::FindVolumeIndex(const GameObject* gameObject) const
{
    if (gameObject == nullptr)
        return -1;
    for (const LightProbeProxyVolume* volume : m_Volumes)
        if (volume->gameObject == gameObject)
            return volume->managerIndex;
    return -1;
}

ProxyVolumeManager* GetProxyVolumeManager() { return s_ProxyVolumes; }

void CreateProxyVolumeManager()
{
    if (s_ProxyVolumes != nullptr)
        return;
    s_ProxyVolumes = NewWithLabel<ProxyVolumeManager>(kMemDefault);
    GetLightProbesChangedCallbacks().Register(&OnLightProbesChanged);
}

void DestroyProxyVolumeManager()
{
    if (s_ProxyVolumes == nullptr)
        return;
    GetLightProbesChangedCallbacks().Unregister(&OnLightProbesChanged);
    DeleteWithLabel(s_ProxyVolumes, kMemDefault);
    s_ProxyVolumes = nullptr;
}

void OnLightProbesChanged()
{
    if (s_ProxyVolumes == nullptr)
        return;
    for (LightProbeProxyVolume* volume : s_ProxyVolumes->GetVolumes())
        if (volume->refreshMode == kProxyVolumeRefreshAutomatic)
            volume->dirty = true;
}

ProxyVolumeRenderRecord GetDefaultProxyVolumeRenderRecord()
{
    ProxyVolumeRenderRecord record;
    record.textureId = static_cast<int32_t>(GetDefaultTextureForDimension(3));
    record.texelSizeX = 1.0f;
    record.gridBox = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    record.worldToVolume.SetIdentity();
    record.localSpace = true;
    return record;
}
