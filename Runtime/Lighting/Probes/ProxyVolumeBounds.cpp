#include "Runtime/Lighting/Probes/ProxyVolumeBounds.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Lighting/Probes/ProxyVolumeSizing.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Renderers/Renderer.h"

namespace
{
Transform* VolumeTransform(const LightProbeProxyVolume& volume)
{
    return volume.gameObject != nullptr ? volume.gameObject->FindTransform() : nullptr;
}

Vector3f CustomOrigin(const LightProbeProxyVolume& volume)
{
    return Vector3f(volume.customOrigin[0], volume.customOrigin[1], volume.customOrigin[2]);
}

bool HasProxyVolumeUsage(const Tarvo::Component* component)
{
    return component != nullptr && component->IsDerivedFrom(&TypeRecords::Renderer)
        && static_cast<const Renderer*>(component)->GetLightProbeUsage() == kLightProbeUsageProxyVolume;
}

// Calls visit with each child object in order until it answers false;
// false when it did.
template<class Visit>
bool ForEachChildObject(GameObject& gameObject, Visit visit)
{
    Transform* transform = gameObject.FindTransform();
    if (transform == nullptr)
        return true;
    for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            if (GameObject* childObject = child->GetGameObject())
                if (!visit(*childObject))
                    return false;
    return true;
}

// The first proxy-volume renderer in the order the bounds visit the
// hierarchy, whatever its bounds.
const Renderer* FindFirstProxyVolumeRenderer(GameObject& gameObject)
{
    if (!gameObject.IsActive())
        return nullptr;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const Tarvo::Component* component = gameObject.GetComponentAt(i);
        if (HasProxyVolumeUsage(component))
            return static_cast<const Renderer*>(component);
    }
    const Renderer* found = nullptr;
    ForEachChildObject(gameObject, [&found](GameObject& child) {
        found = FindFirstProxyVolumeRenderer(child);
        return found == nullptr;
    });
    return found;
}

// The union of the hierarchy's proxy-volume renderers, world boxes or local
// boxes brought into the volume's space; a game object that leaves the box
// empty adds its unit box.
struct HierarchyBounds
{
    bool world;
    Matrix4x4f worldToVolume;
    MinMaxAABB box;
    bool empty = true;

    void AddCorners(const AABB& source, const Matrix4x4f& matrix)
    {
        for (int32_t corner = 0; corner < 8; ++corner)
        {
            const Vector3f sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
            const Vector3f point = source.m_Center + Vector3f(sign.x * source.m_Extent.x, sign.y * source.m_Extent.y, sign.z * source.m_Extent.z);
            box.Encapsulate(matrix.MultiplyPoint3(point));
        }
        empty = false;
    }

    void AddRenderer(Renderer& renderer)
    {
        const AABB& local = renderer.GetLocalBounds();
        if (SqrMagnitude(local.m_Extent) <= 1.1920929e-7f)
            return;
        if (world)
        {
            const AABB& bounds = renderer.GetWorldBounds();
            box.Encapsulate(bounds.GetMin());
            box.Encapsulate(bounds.GetMax());
            empty = false;
            return;
        }
        Matrix4x4f toVolume;
        MultiplyMatrices4x4(worldToVolume, renderer.GetWorldMatrix(), toVolume);
        AddCorners(local, toVolume);
    }

    void Visit(GameObject& gameObject)
    {
        if (!gameObject.IsActive())
            return;
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Tarvo::Component* component = gameObject.GetComponentAt(i);
            if (HasProxyVolumeUsage(component))
                AddRenderer(*static_cast<Renderer*>(component));
        }
        ForEachChildObject(gameObject, [this](GameObject& child) {
            Visit(child);
            return true;
        });
        if (!empty)
            return;
        const Transform* transform = gameObject.FindTransform();
        const Vector3f centre = world && transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
        box.Encapsulate(centre - Vector3f(0.5f, 0.5f, 0.5f));
        box.Encapsulate(centre + Vector3f(0.5f, 0.5f, 0.5f));
        empty = false;
    }
};

AABB GetHierarchyBounds(const LightProbeProxyVolume& volume, bool world, const Matrix4x4f& worldToVolume)
{
    HierarchyBounds bounds{ world, worldToVolume, MinMaxAABB() };
    if (volume.gameObject != nullptr)
        bounds.Visit(*volume.gameObject);
    return bounds.empty ? AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)) : bounds.box.ToAABB();
}

bool IsCustomSizeUnset(const LightProbeProxyVolume& volume)
{
    return std::isinf(volume.customSize[0]) && volume.customSize[0] > 0 && std::isinf(volume.customSize[1]) && volume.customSize[1] > 0
        && std::isinf(volume.customSize[2]) && volume.customSize[2] > 0;
}

bool IsAutomaticRefresh(const LightProbeProxyVolume& volume)
{
    return volume.refreshMode == kProxyVolumeRefreshAutomatic;
}
}

bool GetVolumeLocalToWorld(const LightProbeProxyVolume& volume, Matrix4x4f& out)
{
    const Transform* transform = VolumeTransform(volume);
    if (transform == nullptr || (volume.boundingBoxMode != kProxyVolumeAutomaticLocal && volume.boundingBoxMode != kProxyVolumeCustomBox))
    {
        out.SetIdentity();
        return false;
    }
    out = transform->GetLocalToWorldMatrix();
    if (volume.boundingBoxMode == kProxyVolumeCustomBox)
        out.Translate(CustomOrigin(volume));
    return true;
}

Matrix4x4f GetVolumeWorldToLocal(const LightProbeProxyVolume& volume)
{
    Matrix4x4f result;
    result.SetIdentity();
    const Transform* transform = VolumeTransform(volume);
    if (transform == nullptr)
        return result;
    if (volume.boundingBoxMode != kProxyVolumeCustomBox)
        return transform->GetWorldToLocalMatrix();
    result.SetTranslate(-CustomOrigin(volume));
    result *= transform->GetWorldToLocalMatrix();
    return result;
}

AABB GetVolumeGridBox(const LightProbeProxyVolume& volume)
{
    return GetProxyVolumeGridBox(volume.box, volume.resolution, volume.samplesAtCellCentres);
}

void UpdateVolumeBounds(LightProbeProxyVolume& volume)
{
    if (volume.boundingBoxMode == kProxyVolumeCustomBox && IsCustomSizeUnset(volume))
    {
        // Measured in the transform's space: the origin is what it finds.
        const Transform* transform = VolumeTransform(volume);
        const AABB local = GetHierarchyBounds(volume, false, transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f::identity);
        for (int32_t axis = 0; axis < 3; ++axis)
        {
            volume.customSize[axis] = local.m_Extent[axis] * 2.0f;
            volume.customOrigin[axis] = local.m_Center[axis];
        }
    }
    switch (volume.boundingBoxMode)
    {
        case kProxyVolumeCustomBox:
            volume.box = AABB(Vector3f(0, 0, 0), Vector3f(volume.customSize[0], volume.customSize[1], volume.customSize[2]) * 0.5f);
            break;
        case kProxyVolumeAutomaticWorld:
            volume.box = GetHierarchyBounds(volume, true, Matrix4x4f::identity);
            break;
        case kProxyVolumeAutomaticLocal:
            volume.box = GetHierarchyBounds(volume, false, GetVolumeWorldToLocal(volume));
            break;
        default:
            break;
    }
    Matrix4x4f toWorld;
    GetVolumeLocalToWorld(volume, toWorld);
    AABB world;
    TransformAABB(volume.box, toWorld, world);
    const float values[6] = { world.m_Center.x, world.m_Center.y, world.m_Center.z, world.m_Extent.x, world.m_Extent.y, world.m_Extent.z };
    if (IsAutomaticRefresh(volume) && !std::equal(values, values + 6, volume.lastWorldBox))
        volume.dirty = true;
    std::copy(values, values + 6, volume.lastWorldBox);
}

void UpdateVolumeResolution(LightProbeProxyVolume& volume)
{
    Vector3f size = volume.box.m_Extent * 2.0f;
    const Transform* transform = VolumeTransform(volume);
    if (transform != nullptr && (volume.boundingBoxMode == kProxyVolumeAutomaticLocal || volume.boundingBoxMode == kProxyVolumeCustomBox))
    {
        const Vector3f scale = transform->GetLocalScale();
        size = Vector3f(size.x * std::fabs(scale.x), size.y * std::fabs(scale.y), size.z * std::fabs(scale.z));
    }
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        const uint32_t cells = volume.resolutionMode == 0 ? GetAutomaticProxyVolumeCells(size[axis], volume.probeDensity)
                                                          : GetCustomProxyVolumeCells(volume.customResolution[axis]);
        if (IsAutomaticRefresh(volume) && cells != volume.resolution[axis])
            volume.dirty = true;
        volume.resolution[axis] = std::min<uint32_t>(cells, kMaxProxyVolumeCells);
    }
}

int32_t GetVolumeTetrahedronHint(const LightProbeProxyVolume& volume)
{
    const Renderer* renderer = volume.gameObject != nullptr ? FindFirstProxyVolumeRenderer(*volume.gameObject) : nullptr;
    return renderer != nullptr ? renderer->GetPackedData().tetrahedronHint : -1;
}
