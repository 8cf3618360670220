// The light seam's proxy-volume answers: the manager's enabled flag, the
// volume of a renderer's own or override game object, the per-frame update
// and the snapshot's copy of the render records.
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Probes/ProxyVolumeManager.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Renderers/Renderer.h"

namespace
{
const GameObject* RendererGameObject(const BaseRenderer& renderer)
{
    // Only renderer types up to 8 answer their component's instance ID.
    const int32_t id = renderer.GetRendererInstanceID();
    const Object* object = id != 0 ? FindObjectInMemory(id) : nullptr;
    if (object == nullptr || !object->IsDerivedFrom(&TypeRecords::Renderer))
        return nullptr;
    return static_cast<const Renderer*>(object)->GetGameObject();
}

const GameObject* OverrideGameObject(const BaseRenderer& renderer)
{
    const int32_t id = renderer.GetLightProbeVolumeOverride().GetInstanceID();
    const Object* object = id != 0 ? FindObjectInMemory(id) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::GameObject) ? static_cast<const GameObject*>(object) : nullptr;
}
}

bool LightingModule::IsProxyVolumeRenderingEnabled()
{
    const ProxyVolumeManager* manager = GetProxyVolumeManager();
    return manager != nullptr && manager->IsEnabled();
}

int32_t LightingModule::FindProxyVolumeIndex(const BaseRenderer& renderer)
{
    const ProxyVolumeManager* manager = GetProxyVolumeManager();
    if (manager == nullptr)
        return -1;
    const int32_t own = manager->FindVolumeIndex(RendererGameObject(renderer));
    return own != -1 ? own : manager->FindVolumeIndex(OverrideGameObject(renderer));
}

void LightingModule::UpdateProxyVolumes()
{
    if (ProxyVolumeManager* manager = GetProxyVolumeManager())
        manager->Update();
}

void LightingModule::CopyProxyVolumeRecords(dynamic_array<ProxyVolumeRenderRecord>& out)
{
    const ProxyVolumeManager* manager = GetProxyVolumeManager();
    if (manager == nullptr)
        return;
    out = manager->GetRenderRecords();
}
