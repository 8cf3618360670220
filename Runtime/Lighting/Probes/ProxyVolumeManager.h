#pragma once
// The light-probe proxy volumes registered with the lighting: once a frame
// each volume's box and grid are brought up to date (and its coefficients
// refilled when needed) and its render record is published for the
// renderers that use it. Created and destroyed with the render settings'
// class; main thread only. Nothing in the engine registers a volume yet, so
// renderers that ask for one fall back to blended probes.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Lighting/Probes/ProxyVolume.h"
#include "Runtime/Objects/Modules/LightModule.h"

class ProxyVolumeManager
{
public:
    ProxyVolumeManager();

    // The caller keeps the volume alive until it is removed.
    void AddVolume(LightProbeProxyVolume& volume);
    void RemoveVolume(LightProbeProxyVolume& volume);
    const dynamic_array<LightProbeProxyVolume*>& GetVolumes() const { return m_Volumes; }

    // With volumes registered: this frame's enabled flag (light probes in the
    // scene, a device that draws volumes, the graphics tier's proxy volumes
    // on), then each volume updated in order and its render record appended.
    void Update();
    bool IsEnabled() const { return m_Enabled; }
    const dynamic_array<ProxyVolumeRenderRecord>& GetRenderRecords() const { return m_RenderRecords; }
    // The manager index of the volume on the game object; -1 for none.
    int32_t FindVolumeIndex(const GameObject* gameObject) const;

private:
    void UpdateVolume(LightProbeProxyVolume& volume, uint16_t index);
    // Textures made when missing, the other one filled and uploaded.
    void RefillVolume(LightProbeProxyVolume& volume);

    dynamic_array<LightProbeProxyVolume*> m_Volumes;
    dynamic_array<ProxyVolumeRenderRecord> m_RenderRecords;
    bool m_Enabled = false;
};

// Null outside the render settings class's lifetime.
ProxyVolumeManager* GetProxyVolumeManager();
void CreateProxyVolumeManager();
void DestroyProxyVolumeManager();
// Light probes changed: every automatically refreshed volume is refilled.
void OnLightProbesChanged();
// The record of a volume without coefficients: the built-in 3D default
// texture, an identity matrix, the volume's own space.
ProxyVolumeRenderRecord GetDefaultProxyVolumeRenderRecord();
